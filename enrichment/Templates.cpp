// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Templates.h"

#include "core/Settings.h"
#include "enrichment/StyleMarkers.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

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

// Text that comes from outside the template (answers, the key, settings values) is inserted as it is, but
// never as markup: a style marker character in it would style the link, so it stands for a character that
// cannot be shown.
QString asText(const QString& text)
{
    QString out = wellFormed(text);
    for (QChar& c : out) {
        if (c == Enrichment::italicOpen || c == Enrichment::italicClose || c == Enrichment::boldOpen ||
            c == Enrichment::boldClose)
            c = QChar::ReplacementCharacter;
    }
    return out;
}

// A template cut at its placeholders: the user's own text, the values filled in, and the places of the
// values that came out empty.
struct Piece {
    enum class Kind { literal, value, empty };
    QString text;
    Kind kind = Kind::literal;
};

struct Field {
    QString token;
    QString value;
};

// One pass over the template: each placeholder is replaced by its value, and a value is never read again, so a
// summary holding "{key}" or "<b>" stays as it is.
QList<Piece> fillIn(const QString& templ, const QList<Field>& fields)
{
    QList<Piece> pieces;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            pieces.append({literal, Piece::Kind::literal});
        literal.clear();
    };
    for (qsizetype i = 0; i < templ.size();) {
        const Field* found = nullptr;
        if (templ.at(i) == u'{') {
            for (const Field& field : fields) {
                if (QStringView(templ).mid(i).startsWith(field.token)) {
                    found = &field;
                    break;
                }
            }
        }
        if (!found) {
            literal += templ.at(i++);
            continue;
        }
        flush();
        const bool blank = std::all_of(found->value.cbegin(), found->value.cend(), [](QChar c) { return c.isSpace(); });
        pieces.append(blank ? Piece{{}, Piece::Kind::empty} : Piece{found->value, Piece::Kind::value});
        i += found->token.size();
    }
    flush();
    return pieces;
}

bool isMarker(QChar c)
{
    return c >= Enrichment::italicOpen && c <= Enrichment::boldClose;
}

// Brackets and quotes that enclose a value: when it is empty, they go with it.
QChar closingOf(QChar c)
{
    static const QString openers = QStringLiteral("([{\u00AB\u2039\u201C\u2018\u201E\"'");
    static const QString closers = QStringLiteral(")]}\u00BB\u203A\u201D\u2019\u201C\"'");
    const qsizetype at = openers.indexOf(c);
    return at < 0 ? QChar() : closers.at(at);
}

bool isBracket(QChar c)
{
    return !closingOf(c).isNull() || c == u')' || c == u']' || c == u'}' || c == u'\u00BB' || c == u'\u203A' ||
           c == u'\u201D' || c == u'\u2019';
}

// What a template puts between two fields: dashes, bars, dots, colons, slashes, commas and the like.
bool isSeparator(QChar c)
{
    if (isBracket(c))
        return false;
    switch (c.category()) {
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
        return true;
    default:
        return false;
    }
}

bool isRunCharacter(QChar c)
{
    return isHorizontalSpace(c) || isMarker(c) || isSeparator(c);
}

// The separator stretch of a literal next to an empty value: at its end (before the value) or at its start
// (after it). It stops at the first letter, digit, bracket or line break.
struct Run {
    qsizetype begin = 0;
    qsizetype end = 0;
    bool hasSeparator = false;
    /// Nothing but this stretch lies between the value and the start or end of its line.
    bool atLineEdge = false;
};

Run runBefore(const QList<Piece>& pieces, qsizetype hole)
{
    if (hole == 0)
        return {0, 0, false, true};
    const Piece& left = pieces.at(hole - 1);
    if (left.kind != Piece::Kind::literal)
        return {};
    Run run{left.text.size(), left.text.size(), false, false};
    while (run.begin > 0 && isRunCharacter(left.text.at(run.begin - 1)))
        run.hasSeparator |= isSeparator(left.text.at(--run.begin));
    run.atLineEdge = run.begin > 0 ? left.text.at(run.begin - 1) == u'\n' : hole == 1;
    // Punctuation right after a word of the template's own ("Status: ") is that word's, not a separator.
    if (run.begin > 0 && run.begin < run.end && left.text.at(run.begin - 1) != u'\n' &&
        !isHorizontalSpace(left.text.at(run.begin)) && !isMarker(left.text.at(run.begin)))
        run.hasSeparator = false;
    return run;
}

Run runAfter(const QList<Piece>& pieces, qsizetype hole)
{
    if (hole + 1 == pieces.size())
        return {0, 0, false, true};
    const Piece& right = pieces.at(hole + 1);
    if (right.kind != Piece::Kind::literal)
        return {};
    Run run{0, 0, false, false};
    while (run.end < right.text.size() && isRunCharacter(right.text.at(run.end)))
        run.hasSeparator |= isSeparator(right.text.at(run.end++));
    run.atLineEdge = run.end < right.text.size() ? right.text.at(run.end) == u'\n' : hole + 2 == pieces.size();
    return run;
}

// Removes the text of the stretch but keeps its style markers, so that a style still opens and closes.
void eraseKeepingMarkers(QString& text, qsizetype begin, qsizetype end)
{
    QString kept;
    for (qsizetype i = begin; i < end; ++i) {
        if (isMarker(text.at(i)))
            kept += text.at(i);
    }
    text.replace(begin, end - begin, kept);
}

// Brackets around nothing but the empty value (and spaces or markers) go; true if they did.
bool dropEnclosingBrackets(QList<Piece>& pieces, qsizetype hole)
{
    if (hole == 0 || hole + 1 == pieces.size() || pieces.at(hole - 1).kind != Piece::Kind::literal ||
        pieces.at(hole + 1).kind != Piece::Kind::literal)
        return false;
    QString& left = pieces[hole - 1].text;
    QString& right = pieces[hole + 1].text;
    qsizetype open = left.size();
    while (open > 0 && (isHorizontalSpace(left.at(open - 1)) || isMarker(left.at(open - 1))))
        --open;
    qsizetype close = 0;
    while (close < right.size() && (isHorizontalSpace(right.at(close)) || isMarker(right.at(close))))
        ++close;
    if (open == 0 || close == right.size() || closingOf(left.at(open - 1)).isNull() ||
        closingOf(left.at(open - 1)) != right.at(close))
        return false;
    eraseKeepingMarkers(left, open - 1, left.size());
    eraseKeepingMarkers(right, 0, close + 1);
    return true;
}

// A separator is there to stand between two things. Where a value came out empty, the separator beside it
// closes up: between two separators one stays ("A - {x} - B" gives "A - B"), at the start or end of a line the
// separator goes ("Title — {space}" gives "Title"), and brackets around the value alone go with it.
QString closeUp(QList<Piece> pieces)
{
    for (qsizetype i = 0; i < pieces.size();) {
        if (pieces.at(i).kind != Piece::Kind::empty) {
            ++i;
            continue;
        }
        while (dropEnclosingBrackets(pieces, i)) {
        }
        const Run before = runBefore(pieces, i);
        const Run after = runAfter(pieces, i);
        if (before.hasSeparator && after.hasSeparator)
            eraseKeepingMarkers(pieces[i + 1].text, after.begin, after.end);
        else if (before.hasSeparator && after.atLineEdge)
            eraseKeepingMarkers(pieces[i - 1].text, before.begin, before.end);
        else if (after.hasSeparator && before.atLineEdge)
            eraseKeepingMarkers(pieces[i + 1].text, after.begin, after.end);
        pieces.removeAt(i);
        if (i > 0 && i < pieces.size() && pieces.at(i - 1).kind == Piece::Kind::literal &&
            pieces.at(i).kind == Piece::Kind::literal) {
            pieces[i - 1].text += pieces.at(i).text;
            pieces.removeAt(i);
        }
    }
    QString out;
    for (const Piece& piece : pieces)
        out += piece.text;
    return out;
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
    const QString typeText = asText(type.value_or(QString()));
    const QString statusText = asText(status.value_or(QString()));

    QString shape = wellFormed(templ);
    replaceAll(shape, commentBlockRegex(), isComment ? QStringLiteral("\\1") : QString());
    shape.remove(QStringLiteral("<c>"));
    shape.remove(QStringLiteral("</c>"));
    // The style tags are read from the template alone, before any value is in it.
    shape = applyStyleTags(shape);

    const QList<Field> fields{
        {QStringLiteral("{TYPE}"), typeText.toUpper()},
        {QStringLiteral("{type}"), typeText},
        {QStringLiteral("{STATUS}"), statusText.toUpper()},
        {QStringLiteral("{status}"), statusText},
        {QStringLiteral("{key}"), asText(key)},
        {QStringLiteral("{summary}"), asText(summary)},
        {QStringLiteral("{type-emoji}"), asText(typeEmoji(settings, typeText))},
        {QStringLiteral("{commenttext}"), wrapItalic(commentSnippet(asText(commentText.value_or(QString()))))},
        {QStringLiteral("{commenter-name}"), wrapItalic(asText(commentAuthor.value_or(QString())))},
        {QStringLiteral("{comment-emoji}"), isComment ? asText(settings.commentEmoji()) : QString()},
    };
    QString out = closeUp(fillIn(shape, fields));
    replaceAll(out, multiSpaceRegex(), QStringLiteral(" "));
    replaceAll(out, emptySegmentRegex(), QStringLiteral(" - "));
    return trimHorizontal(out);
}

QString Enrichment::renderConfluenceTemplate(const QString& templ, const QString& title, const QString& space,
                                             const QString& type, const QString& id)
{
    const QList<Field> fields{
        {QStringLiteral("{title}"), asText(title)},
        {QStringLiteral("{space}"), asText(space)},
        {QStringLiteral("{type}"), asText(type)},
        {QStringLiteral("{id}"), asText(id)},
    };
    QString out = closeUp(fillIn(applyStyleTags(wellFormed(templ)), fields));
    replaceAll(out, multiSpaceRegex(), QStringLiteral(" "));
    return trimHorizontal(out);
}
