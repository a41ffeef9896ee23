// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Clipboard.h"

#include "enrichment/HTML.h"
#include "enrichment/MarkdownWriter.h"
#include "enrichment/RtfWriter.h"
#include "enrichment/StyleMarkers.h"
#include "platform/Pasteboard.h"

#include <QUrl>

namespace {

QString plainLink(const QString& displayText, const QString& url)
{
    return Enrichment::stripStyleMarkers(displayText) + QStringLiteral(" (") + url + u')';
}

QString htmlAnchor(const QString& displayText, const QString& url)
{
    // Escape first, then turn markers into tags, so that the tags survive.
    return QStringLiteral("<a href=\"") + HTML::escape(url) + QStringLiteral("\">") +
           Enrichment::htmlStyled(HTML::escape(displayText)) + QStringLiteral("</a>");
}

RtfWriter::Line rtfLine(const QString& displayText, const QString& url)
{
    std::optional<QString> link;
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!url.isEmpty() && parsed.isValid())
        link = parsed.toString(QUrl::FullyEncoded);
    return {Enrichment::attributedFromMarked(displayText), link};
}

// The three flavours of a rich link, onto a pasteboard the caller has just cleared.
void writeRichLink(Pasteboard& pb, const QString& displayText, const QString& url, const QString& plain)
{
    pb.setString(htmlAnchor(displayText, url), PasteboardType::html);
    const RtfWriter::Line line = rtfLine(displayText, url);
    pb.setData(RtfWriter::document(line.runs, line.link), PasteboardType::rtf);
    pb.setString(plain, PasteboardType::string);
}

// An item whose fetch failed keeps its URL as its text; as a rich link it is still a link.
QString itemText(const Clipboard::ListItem& item)
{
    return item.displayText.value_or(item.url);
}

bool isVerticalSpace(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QString Clipboard::oneLine(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isVerticalSpace(text.at(end - 1)))
        --end;
    QString line = text.left(end);
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!isVerticalSpace(line.at(i)))
            continue;
        // CR LF is one line break, so one space.
        if (line.at(i) == u'\r' && i + 1 < line.size() && line.at(i + 1) == u'\n')
            line.remove(i + 1, 1);
        line[i] = u' ';
    }
    return line;
}

QString Clipboard::plainRepresentation(const QString& displayText, const QString& url, PasteFormat format)
{
    switch (format) {
    case PasteFormat::urlOnly:
        return url;
    case PasteFormat::markdown:
        return MarkdownWriter::link(displayText, url);
    case PasteFormat::plainText:
    case PasteFormat::richLink:
        break;
    }
    return plainLink(displayText, url);
}

QString Clipboard::plainListRepresentation(const QList<ListItem>& items, PasteFormat format, Destination destination)
{
    QStringList lines;
    lines.reserve(items.size());
    for (const ListItem& item : items) {
        if (item.displayText)
            lines.append(plainRepresentation(*item.displayText, item.url, format));
        else
            lines.append(item.url);
    }
    if (destination == Destination::terminal)
        return oneLine(lines.join(u' '));
    return lines.join(u'\n');
}

QString Clipboard::writeList(Pasteboard& pb, const QList<ListItem>& items, PasteFormat format, Destination destination)
{
    pb.clearContents();
    const QString plain = plainListRepresentation(items, format, destination);
    if (format != PasteFormat::richLink) {
        pb.setString(plain, PasteboardType::string);
        return plain;
    }
    QStringList anchors;
    QList<RtfWriter::Line> lines;
    for (const ListItem& item : items) {
        anchors.append(htmlAnchor(itemText(item), item.url));
        lines.append(rtfLine(itemText(item), item.url));
    }
    pb.setString(anchors.join(QStringLiteral("<br>")), PasteboardType::html);
    pb.setData(RtfWriter::document(lines), PasteboardType::rtf);
    pb.setString(plain, PasteboardType::string);
    return plain;
}

QString Clipboard::write(Pasteboard& pb, const QString& displayText, const QString& url, PasteFormat format,
                         Destination destination)
{
    pb.clearContents();
    QString plain = plainRepresentation(displayText, url, format);
    if (destination == Destination::terminal)
        plain = oneLine(plain);
    if (format == PasteFormat::richLink)
        writeRichLink(pb, displayText, url, plain);
    else
        pb.setString(plain, PasteboardType::string);
    return plain;
}
