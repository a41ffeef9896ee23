// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/MarkdownWriter.h"

#include "enrichment/StyleMarkers.h"

namespace {

// A renderer follows nested parentheses in a destination only so deep; past that they are escaped.
constexpr int maxParenthesisDepth = 3;

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

bool isSpaceAt(QStringView text, qsizetype at)
{
    return at >= 0 && at < text.size() && text.at(at).isSpace();
}

bool isWordCharacterAt(QStringView text, qsizetype at)
{
    return at >= 0 && at < text.size() && text.at(at).isLetterOrNumber();
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether the character at the position means something to CommonMark here. Characters next to the run's
// ends count as next to anything, since a marker or another run may stand there.
bool needsEscape(QStringView text, qsizetype at)
{
    const QChar c = text.at(at);
    const QChar next = at + 1 < text.size() ? text.at(at + 1) : QChar();
    switch (c.unicode()) {
    case u'\\':
    case u'[':
    case u']':
    case u'`':
        return true;
    case u'*':
        // Between two spaces a "*" can neither open nor close emphasis ("2 * 3").
        return !(isSpaceAt(text, at - 1) && isSpaceAt(text, at + 1));
    case u'_':
        // Inside a word, or between spaces, a "_" neither opens nor closes emphasis ("snake_case").
        return !(isWordCharacterAt(text, at - 1) && isWordCharacterAt(text, at + 1)) &&
               !(isSpaceAt(text, at - 1) && isSpaceAt(text, at + 1));
    case u'<':
        // An HTML tag, comment, declaration or autolink starts with a letter, "/", "?" or "!" after the "<".
        return at + 1 >= text.size() || isAsciiLetter(next) || next == u'/' || next == u'?' || next == u'!';
    case u'&':
        // An entity or a numeric character reference would be shown as the character it names.
        return isAsciiLetter(next) || next == u'#';
    default:
        return false;
    }
}

QString escapedText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (needsEscape(text, i))
            out += u'\\';
        out += text.at(i);
    }
    return out;
}

QString lineBreaksAsSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (isLineBreak(c)) {
            if (!inBreak) {
                while (out.endsWith(u' ') || out.endsWith(u'\t'))
                    out.chop(1);
                out += u' ';
            }
            inBreak = true;
            continue;
        }
        if (inBreak && (c == u' ' || c == u'\t'))
            continue;
        inBreak = false;
        out += c;
    }
    return out;
}

bool parenthesesPair(const QString& url)
{
    int depth = 0;
    for (const QChar c : url) {
        if (c == u'(' && ++depth > maxParenthesisDepth)
            return false;
        if (c == u')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

QString MarkdownWriter::linkText(const QString& displayText)
{
    QString out;
    const QList<Enrichment::StyledRun> runs = Enrichment::attributedFromMarked(lineBreaksAsSpaces(displayText));
    for (const Enrichment::StyledRun& run : runs) {
        const QString delimiter = run.bold && run.italic ? QStringLiteral("***")
                                  : run.bold             ? QStringLiteral("**")
                                  : run.italic           ? QStringLiteral("*")
                                                         : QString();
        qsizetype begin = 0;
        qsizetype end = run.text.size();
        if (!delimiter.isEmpty()) {
            // Emphasis opens only before a non-space and closes only after one.
            while (begin < end && run.text.at(begin).isSpace())
                ++begin;
            while (end > begin && run.text.at(end - 1).isSpace())
                --end;
        }
        out += run.text.left(begin);
        if (begin < end)
            out += delimiter + escapedText(run.text.mid(begin, end - begin)) + delimiter;
        out += run.text.mid(end);
    }
    return out;
}

QString MarkdownWriter::destination(const QString& url)
{
    const bool keepParentheses = parenthesesPair(url);
    QString out;
    out.reserve(url.size() + 8);
    for (const QChar c : url) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u == 0x7F) {
            out += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        } else if (u == u'\\' || u == u'<' || u == u'>' || ((u == u'(' || u == u')') && !keepParentheses)) {
            out += u'\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

QString MarkdownWriter::link(const QString& displayText, const QString& url)
{
    return u'[' + linkText(displayText) + QStringLiteral("](") + destination(url) + u')';
}
