// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/StyleMarkers.h"

namespace {

QString replaceMarkers(const QString& text, QStringView italicOn, QStringView italicOff, QStringView boldOn,
                       QStringView boldOff)
{
    // Markers are single UTF-16 units and are replaced unit by unit: a combining mark after one must not
    // hide it, or a marker would reach the clipboard.
    QString out = text;
    out.replace(Enrichment::italicOpen, italicOn.toString());
    out.replace(Enrichment::italicClose, italicOff.toString());
    out.replace(Enrichment::boldOpen, boldOn.toString());
    out.replace(Enrichment::boldClose, boldOff.toString());
    return out;
}

} // namespace

QString Enrichment::stripStyleMarkers(const QString& text)
{
    return replaceMarkers(text, {}, {}, {}, {});
}

QString Enrichment::htmlStyled(const QString& text)
{
    return replaceMarkers(text, u"<i>", u"</i>", u"<b>", u"</b>");
}

QList<Enrichment::StyledRun> Enrichment::attributedFromMarked(const QString& text)
{
    QList<StyledRun> runs;
    StyledRun current;
    const auto flush = [&] {
        if (!current.text.isEmpty())
            runs.append(current);
        current.text.clear();
    };
    for (const QChar c : text) {
        if (c == italicOpen || c == italicClose) {
            flush();
            current.italic = c == italicOpen;
        } else if (c == boldOpen || c == boldClose) {
            flush();
            current.bold = c == boldOpen;
        } else {
            current.text += c;
        }
    }
    flush();
    return runs;
}
