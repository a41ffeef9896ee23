// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML and RTF flavours of a rich link, for any display text and any link: the RTF is 7-bit ASCII with
// balanced groups and at most one field, the HTML text cannot be read as markup, and both links lead to the URL.
// The Markdown link is one link: its text cannot end early or open a code span or a tag, and its destination
// cannot end before the link's own parenthesis.
#include "enrichment/Clipboard.h"
#include "enrichment/StyleMarkers.h"
#include "platform/fake/MemoryPasteboard.h"
#include "tests/fuzz/FuzzInput.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The text of HTML that uses only the five entities the writer emits; nothing when another "&" occurs.
std::optional<QString> htmlUnescape(const QString& html)
{
    static const std::pair<QString, QChar> entities[] = {
        {u"&amp;"_s, u'&'}, {u"&lt;"_s, u'<'}, {u"&gt;"_s, u'>'}, {u"&quot;"_s, u'"'}, {u"&#39;"_s, u'\''}};
    QString out;
    for (qsizetype i = 0; i < html.size();) {
        if (html.at(i) != u'&') {
            out += html.at(i++);
            continue;
        }
        bool known = false;
        for (const auto& [entity, c] : entities) {
            if (QStringView(html).sliced(i).startsWith(entity)) {
                out += c;
                i += entity.size();
                known = true;
                break;
            }
        }
        if (!known)
            return std::nullopt;
    }
    return out;
}

void checkHtml(const QString& html, const QString& displayText, const QString& url)
{
    const QString open = u"<a href=\""_s;
    FuzzInput::check(html.startsWith(open) && html.endsWith(u"</a>"_s), "HTML is one anchor", html);
    const qsizetype hrefEnd = html.indexOf(u"\">"_s, open.size());
    FuzzInput::check(hrefEnd >= 0, "the anchor's start tag ends", html);
    const QString href = html.sliced(open.size(), hrefEnd - open.size());
    FuzzInput::check(!href.contains(u'"') && !href.contains(u'<') && !href.contains(u'>'),
                     "the href stays inside its quotes", href);
    FuzzInput::check(htmlUnescape(href) == url, "the href decodes back to the URL", href + u'\n' + url);

    QString text = html.sliced(hrefEnd + 2, html.size() - hrefEnd - 2 - 4);
    for (const QString& tag : {u"<i>"_s, u"</i>"_s, u"<b>"_s, u"</b>"_s})
        text.remove(tag);
    FuzzInput::check(!text.contains(u'<') && !text.contains(u'>'), "no markup comes from the title", html);
    FuzzInput::check(htmlUnescape(text) == Enrichment::stripStyleMarkers(displayText),
                     "the HTML text decodes back to the title", html);
}

// The characters of RTF text: "\{", "\}", "\\" and \uN? decoded, other control words dropped.
void checkRtf(const QByteArray& rtf, const QString& url)
{
    for (const char c : rtf)
        FuzzInput::check(std::uint8_t(c) >= 0x0A && std::uint8_t(c) < 0x80, "RTF is 7-bit ASCII",
                         QString::fromLatin1(rtf));
    int depth = 0;
    int fields = 0;
    qsizetype closedAt = -1;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '\\') {
            if (QByteArrayView(rtf).sliced(i).startsWith("\\field") &&
                (i + 6 == rtf.size() || !std::isalpha(std::uint8_t(rtf.at(i + 6)))))
                ++fields;
            ++i; // the escaped character or the first letter of a control word
        } else if (c == '{') {
            FuzzInput::check(closedAt < 0, "RTF is one group", QString::fromLatin1(rtf));
            ++depth;
        } else if (c == '}') {
            --depth;
            FuzzInput::check(depth >= 0, "RTF never closes a group it did not open", QString::fromLatin1(rtf));
            if (depth == 0)
                closedAt = i;
        }
    }
    FuzzInput::check(depth == 0 && closedAt == rtf.size() - 1, "RTF groups balance", QString::fromLatin1(rtf));

    const QUrl parsed(url, QUrl::TolerantMode);
    const bool linked = !url.isEmpty() && parsed.isValid();
    FuzzInput::check(fields == (linked ? 1 : 0), "RTF has one field for a link, none without",
                     QString::fromLatin1(rtf));
    if (!linked)
        return;
    const QByteArray open = "{\\field{\\*\\fldinst{HYPERLINK \"";
    const qsizetype start = rtf.indexOf(open);
    FuzzInput::check(start >= 0, "the field is a hyperlink", QString::fromLatin1(rtf));
    const qsizetype targetStart = start + open.size();
    const qsizetype end = rtf.indexOf("\"}}{\\fldrslt{", targetStart);
    FuzzInput::check(end >= 0, "the hyperlink target ends its instruction", QString::fromLatin1(rtf));
    const QByteArray target = rtf.sliced(targetStart, end - targetStart);
    for (const char c : target)
        FuzzInput::check(c > 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '{' && c != '}',
                         "the hyperlink target is plain URL text", QString::fromLatin1(target));
    FuzzInput::check(QUrl::fromEncoded(target).toString(QUrl::FullyEncoded) == parsed.toString(QUrl::FullyEncoded),
                     "the hyperlink target is the URL", QString::fromLatin1(target) + u'\n' + url);
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

void checkMarkdown(const QString& markdown)
{
    FuzzInput::check(markdown.startsWith(u'['), "Markdown starts its link text", markdown);
    qsizetype i = 1;
    for (; i < markdown.size() && markdown.at(i) != u']'; ++i) {
        const QChar c = markdown.at(i);
        const QChar next = i + 1 < markdown.size() ? markdown.at(i + 1) : QChar();
        FuzzInput::check(c != u'\n' && c != u'\r', "the link text is one line", markdown);
        FuzzInput::check(c != u'[' && c != u'`', "no bracket or code span opens in the link text", markdown);
        FuzzInput::check(c != u'<' || !(isAsciiLetter(next) || next == u'/' || next == u'?' || next == u'!'),
                         "no tag opens in the link text", markdown);
        if (c == u'\\')
            ++i;
    }
    FuzzInput::check(QStringView(markdown).sliced(std::min(i, markdown.size())).startsWith(u"]("),
                     "the link text ends where its destination starts", markdown);
    FuzzInput::check(markdown.endsWith(u')'), "the link ends with its destination", markdown);
    int depth = 0;
    for (i += 2; i < markdown.size() - 1; ++i) {
        const QChar c = markdown.at(i);
        FuzzInput::check(c > u' ' && c != u'\x7F', "the destination holds no space or control character", markdown);
        FuzzInput::check(c != u'<' && c != u'>', "the destination holds no angle bracket", markdown);
        if (c == u'\\')
            ++i;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            FuzzInput::check(--depth >= 0, "the destination's parentheses pair up", markdown);
    }
    FuzzInput::check(i == markdown.size() - 1 && depth == 0, "the destination ends at the link's end", markdown);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInput::startApplication(argc, argv);
    return 0;
}

// Input: one byte of flags (UTF-16 fields), then the display text (which may hold style markers) and the URL.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput::Fields fields(data, size);
    const bool utf16 = fields.byte() & 0x01;
    const QString displayText = fields.text(utf16);
    const QString url = fields.text(utf16);
    // Clipboard text travels as UTF-8, where a lone surrogate can only arrive as U+FFFD. (The leading
    // character keeps a byte order mark at the start from being read as one.)
    const auto asOnClipboard = [](const QString& text) { return QString::fromUtf8("." + text.toUtf8()).sliced(1); };

    MemoryPasteboard pasteboard;
    Clipboard::write(pasteboard, displayText, url, PasteFormat::richLink);
    const QList<PasteboardItem>& contents = pasteboard.contents();
    FuzzInput::check(contents.size() == 1, "a rich link is one clipboard item");
    const std::optional<QByteArray> html = contents.front().dataForType(PasteboardType::html);
    const std::optional<QByteArray> rtf = contents.front().dataForType(PasteboardType::rtf);
    FuzzInput::check(html && rtf, "a rich link has HTML and RTF");
    checkHtml(QString::fromUtf8(*html), asOnClipboard(displayText), asOnClipboard(url));
    checkRtf(*rtf, url);
    checkMarkdown(Clipboard::plainRepresentation(displayText, url, PasteFormat::markdown));
    return 0;
}
