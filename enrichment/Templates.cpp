// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Templates.h"

#include "core/Settings.h"
#include "enrichment/StyleMarkers.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

constexpr qsizetype snippetWords = 7;

const QRegularExpression& commentBlockRegex()
{
    static const QRegularExpression re(QStringLiteral("<c>(.*?)</c>"), QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QRegularExpression& multiSpaceRegex()
{
    static const QRegularExpression re(QStringLiteral("[ ]{2,}"));
    return re;
}

const QRegularExpression& emptySegmentRegex()
{
    static const QRegularExpression re(QStringLiteral(R"re(\s+-\s+-\s+)re"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

void replaceAll(QString& text, const QRegularExpression& re, const QString& replacement)
{
    // A pattern that could not be built leaves its clean-up step out.
    if (re.isValid())
        text.replace(re, replacement);
}

// A surrogate without its pair (an answer's unpaired "\uDFDF" escape, say) makes the whole text invalid UTF-16,
// which the regular expressions of the clean-up then refuse to read at all, leaving runs of spaces and empty
// segments as they were. It becomes U+FFFD, what the clipboard's UTF-8 would carry for it anyway.
QString wellFormed(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Spaces and tabs go from the ends; newlines the user typed stay.
QString trimHorizontal(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin)))
        ++begin;
    while (end > begin && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString typeEmoji(const Settings& settings, const QString& type)
{
    const QString wanted = type.toLower();
    const QList<TypeEmojiMapping> rows = settings.typeEmojiMappings();
    for (const TypeEmojiMapping& row : rows) {
        if (row.type.toLower() == wanted)
            return row.emoji;
    }
    return {};
}

char32_t firstCodePoint(const QString& text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(at + 1));
    return c.unicode();
}

// Words as the user sees them: split at whitespace characters, a character being a grapheme cluster.
QStringList words(const QString& text)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype wordStart = -1;
    qsizetype position = 0;
    for (qsizetype next = finder.toNextBoundary(); next >= 0; next = finder.toNextBoundary()) {
        const bool space = QChar::isSpace(firstCodePoint(text, position));
        if (space && wordStart >= 0) {
            out.append(text.mid(wordStart, position - wordStart));
            wordStart = -1;
        } else if (!space && wordStart < 0) {
            wordStart = position;
        }
        position = next;
    }
    if (wordStart >= 0)
        out.append(text.mid(wordStart));
    return out;
}

} // namespace

QString Enrichment::wrapItalic(const QString& text)
{
    if (text.isEmpty())
        return {};
    return italicOpen + text + italicClose;
}

QString Enrichment::applyStyleTags(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("<i>"), QString(italicOpen));
    out.replace(QStringLiteral("</i>"), QString(italicClose));
    out.replace(QStringLiteral("<b>"), QString(boldOpen));
    out.replace(QStringLiteral("</b>"), QString(boldClose));
    return out;
}

QString Enrichment::commentSnippet(const std::optional<QString>& text)
{
    if (!text)
        return {};
    const QStringList all = words(*text);
    if (all.isEmpty())
        return {};
    QString snippet = all.first(std::min(all.size(), snippetWords)).join(u' ');
    if (all.size() > snippetWords)
        snippet += u'\u2026';
    return u'\u201C' + snippet + u'\u201D';
}

QString Enrichment::renderTemplate(const Settings& settings, const QString& templ, const QString& key,
                                   const std::optional<QString>& type, const QString& summary,
                                   const std::optional<QString>& status, bool isComment,
                                   const std::optional<QString>& commentText,
                                   const std::optional<QString>& commentAuthor)
{
    const QString typeText = type.value_or(QString());
    const QString statusText = status.value_or(QString());
    const QString emoji = typeEmoji(settings, typeText);

    QString out = wellFormed(templ);
    replaceAll(out, commentBlockRegex(), isComment ? QStringLiteral("\\1") : QString());
    out.remove(QStringLiteral("<c>"));
    out.remove(QStringLiteral("</c>"));

    // Order matters: each step sees what the earlier ones inserted.
    out.replace(QStringLiteral("{TYPE}"), typeText.toUpper());
    out.replace(QStringLiteral("{type}"), typeText);
    out.replace(QStringLiteral("{STATUS}"), statusText.toUpper());
    out.replace(QStringLiteral("{status}"), statusText);
    out.replace(QStringLiteral("{key}"), key);
    out.replace(QStringLiteral("{summary}"), summary);
    out.replace(QStringLiteral("{type-emoji}"), emoji);
    out.replace(QStringLiteral("{commenttext}"), wrapItalic(commentSnippet(commentText)));
    out.replace(QStringLiteral("{commenter-name}"), wrapItalic(commentAuthor.value_or(QString())));
    out.replace(QStringLiteral("{comment-emoji}"), isComment ? settings.commentEmoji() : QString());

    out = applyStyleTags(wellFormed(out));
    replaceAll(out, multiSpaceRegex(), QStringLiteral(" "));
    replaceAll(out, emptySegmentRegex(), QStringLiteral(" - "));
    return trimHorizontal(out);
}

QString Enrichment::renderConfluenceTemplate(const QString& templ, const QString& title, const QString& space,
                                             const QString& type, const QString& id)
{
    QString out = templ;
    out.replace(QStringLiteral("{title}"), title);
    out.replace(QStringLiteral("{space}"), space);
    out.replace(QStringLiteral("{type}"), type);
    out.replace(QStringLiteral("{id}"), id);
    out = applyStyleTags(wellFormed(out));
    replaceAll(out, multiSpaceRegex(), QStringLiteral(" "));
    return trimHorizontal(out);
}
