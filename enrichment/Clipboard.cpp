// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Clipboard.h"

#include "enrichment/HTML.h"
#include "enrichment/RtfWriter.h"
#include "enrichment/StyleMarkers.h"
#include "platform/Pasteboard.h"

#include <QUrl>

namespace {

QString plainLink(const QString& displayText, const QString& url)
{
    return Enrichment::stripStyleMarkers(displayText) + QStringLiteral(" (") + url + u')';
}

// The three flavours of a rich link, onto a pasteboard the caller has just cleared.
void writeRichLink(Pasteboard& pb, const QString& displayText, const QString& url)
{
    // Escape first, then turn markers into tags, so that the tags survive.
    const QString html = QStringLiteral("<a href=\"") + HTML::escape(url) + QStringLiteral("\">") +
                         Enrichment::htmlStyled(HTML::escape(displayText)) + QStringLiteral("</a>");
    pb.setString(html, PasteboardType::html);

    std::optional<QString> link;
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!url.isEmpty() && parsed.isValid())
        link = parsed.toString(QUrl::FullyEncoded);
    pb.setData(RtfWriter::document(Enrichment::attributedFromMarked(displayText), link, RtfWriter::systemFont()),
               PasteboardType::rtf);

    pb.setString(plainLink(displayText, url), PasteboardType::string);
}

} // namespace

QString Clipboard::plainRepresentation(const QString& displayText, const QString& url, PasteFormat format)
{
    switch (format) {
    case PasteFormat::urlOnly:
        return url;
    case PasteFormat::markdown:
        return u'[' + Enrichment::markdownStyled(displayText) + QStringLiteral("](") + url + u')';
    case PasteFormat::plainText:
    case PasteFormat::richLink:
        break;
    }
    return plainLink(displayText, url);
}

QString Clipboard::write(Pasteboard& pb, const QString& displayText, const QString& url, PasteFormat format)
{
    pb.clearContents();
    const QString plain = plainRepresentation(displayText, url, format);
    if (format == PasteFormat::richLink)
        writeRichLink(pb, displayText, url);
    else
        pb.setString(plain, PasteboardType::string);
    return plain;
}
