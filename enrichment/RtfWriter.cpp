// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/RtfWriter.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cmath>

namespace {

void appendUnicodeEscape(QByteArray& out, char16_t unit)
{
    // RTF reads the parameter of \u as a signed 16-bit number; "?" is the one-character fallback (\uc1).
    out += "\\u";
    out += QByteArray::number(static_cast<qint16>(unit));
    out += '?';
}

// The target of a HYPERLINK field sits between double quotes in the field instruction. A quote, or a
// backslash (which field codes read as an escape), would end or bend it, so both are percent-encoded:
// the URL means the same and the instruction keeps its shape. Spaces are encoded for the same reason.
QString fieldTarget(const QString& link)
{
    QString out;
    out.reserve(link.size());
    for (const QChar c : link) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("%22");
            break;
        case u'\\':
            out += QStringLiteral("%5C");
            break;
        case u' ':
            out += QStringLiteral("%20");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A font name ends at ";" in the font table.
QString fontTableName(const QString& family)
{
    QString name = family;
    name.remove(u';');
    return name.isEmpty() ? QStringLiteral("Sans Serif") : name;
}

} // namespace

RtfWriter::Font RtfWriter::systemFont()
{
    Font font;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.family = general.family();
        if (general.pointSizeF() > 0)
            font.pointSize = general.pointSizeF();
    }
    return font;
}

QByteArray RtfWriter::escapeText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        switch (u) {
        case u'\\':
            out += "\\\\";
            break;
        case u'{':
            out += "\\{";
            break;
        case u'}':
            out += "\\}";
            break;
        case u'\r':
            // CR LF is one line break.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += "\\line ";
            break;
        case u'\n':
        case u'\u2028':
            out += "\\line ";
            break;
        case u'\t':
            out += "\\tab ";
            break;
        default:
            if (u >= 0x20 && u <= 0x7E)
                out += static_cast<char>(u);
            else
                appendUnicodeEscape(out, u);
        }
    }
    return out;
}

namespace {
void appendLine(QByteArray& out, const RtfWriter::Line& line)
{
    if (line.link) {
        out += "{\\field{\\*\\fldinst{HYPERLINK \"";
        out += RtfWriter::escapeText(fieldTarget(*line.link));
        out += "\"}}{\\fldrslt ";
    }
    for (const Enrichment::StyledRun& run : line.runs) {
        // Each run states both styles, so a run never depends on the one before it.
        out += run.italic ? "{\\i" : "{\\i0";
        out += run.bold ? "\\b " : "\\b0 ";
        out += RtfWriter::escapeText(run.text);
        out += '}';
    }
    if (line.link)
        out += "}}";
}
} // namespace

QByteArray RtfWriter::document(const QList<Enrichment::StyledRun>& runs, const std::optional<QString>& link,
                               const Font& font)
{
    return document(QList<Line>{Line{runs, link}}, font);
}

QByteArray RtfWriter::document(const QList<Line>& lines, const Font& font)
{
    const int halfPoints = std::max(2, static_cast<int>(std::lround(font.pointSize * 2)));

    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    out += escapeText(fontTableName(font.family));
    out += ";}}\n";
    out += "\\pard\\plain\\f0\\fs" + QByteArray::number(halfPoints) + ' ';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\\line ";
        appendLine(out, lines.at(i));
    }
    out += "}";
    return out;
}
