// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering the issue and page templates into display texts with style markers.
#include "core/Settings.h"
#include "enrichment/StyleMarkers.h"
#include "enrichment/Templates.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MarkedText.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Test rows use a null QString for an absent value.
std::optional<QString> opt(const QString& text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

TypeEmojiMapping row(const QString& type, const QString& emoji)
{
    TypeEmojiMapping mapping;
    mapping.type = type;
    mapping.emoji = emoji;
    return mapping;
}
} // namespace

class TestTemplates final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void issueTemplate_data();
    void issueTemplate();
    void typeEmoji_data();
    void typeEmoji();
    void pageTemplate_data();
    void pageTemplate();
    void pageWithoutSpace_data();
    void pageWithoutSpace();
    void commentSnippet_data();
    void commentSnippet();
    void styleTags();

private:
    std::optional<FakePlatform> m_platform;
};

void TestTemplates::init()
{
    m_platform.emplace();
    m_platform->settings().setCommentEmoji(u"\U0001F4AC"_s);
    m_platform->settings().setTypeEmojiMappings({row(u"Bug"_s, u"\U0001F41B"_s), row(u"Story"_s, u"\U0001F4D7"_s)});
}

void TestTemplates::issueTemplate_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("isComment");
    QTest::addColumn<QString>("commentText");
    QTest::addColumn<QString>("commentAuthor");
    QTest::addColumn<QString>("expected");

    const QString def = Settings::defaultDisplayTemplate;
    const QString none;
    QTest::newRow("default template") << def << u"Bug"_s << u"Login fails"_s << none << false << none << none
                                      << u"ABC-1 - BUG - Login fails"_s;
    QTest::newRow("default template, no type: the empty segment closes up")
        << def << none << u"Login fails"_s << none << false << none << none << u"ABC-1 - Login fails"_s;
    QTest::newRow("type and status in both cases")
        << u"{key} {type}/{TYPE} [{status}] {STATUS}"_s << u"Story"_s << u"S"_s << u"In Progress"_s << false << none
        << none << u"ABC-1 Story/STORY [In Progress] IN PROGRESS"_s;
    QTest::newRow("tokens in other letter cases stay")
        << u"{Key} {SUMMARY} {Type} {title}"_s << u"Bug"_s << u"S"_s << none << false << none << none
        << u"{Key} {SUMMARY} {Type} {title}"_s;
    QTest::newRow("empty summary: its separator goes")
        << u"{key}: {summary}"_s << none << u""_s << none << false << none << none << u"ABC-1"_s;

    const QString commentTemplate = u"{key}<c> by {commenter-name} {commenttext}</c>"_s;
    QTest::newRow("comment block left out for an issue link")
        << commentTemplate << none << u"S"_s << none << false << u"Looks good to me"_s << u"Ana"_s << u"ABC-1"_s;
    QTest::newRow("comment block kept for a comment link")
        << commentTemplate << none << u"S"_s << none << true << u"Looks good to me"_s << u"Ana"_s
        << marked(u"ABC-1 by ‹Ana› ‹\u201CLooks good to me\u201D›"_s);
    QTest::newRow("comment link without text or author")
        << commentTemplate << none << u"S"_s << none << true << none << none << u"ABC-1 by"_s;
    QTest::newRow("several blocks, each the shortest")
        << u"<c>a</c>-<c>b</c>"_s << none << u"S"_s << none << true << none << none << u"a-b"_s;
    QTest::newRow("several blocks, issue link")
        << u"x<c>a</c>-<c>b</c>y"_s << none << u"S"_s << none << false << none << none << u"x-y"_s;
    QTest::newRow("block over a line break") << u"{key}<c>\nby {commenter-name}</c>"_s << none << u"S"_s << none << true
                                             << none << u"Ana"_s << marked(u"ABC-1\nby ‹Ana›"_s);
    QTest::newRow("unpaired opening tag vanishes, its text stays")
        << u"{key} <c>extra"_s << none << u"S"_s << none << false << none << none << u"ABC-1 extra"_s;
    QTest::newRow("unpaired closing tag vanishes")
        << u"{key}</c> end"_s << none << u"S"_s << none << false << none << none << u"ABC-1 end"_s;
    QTest::newRow("comment emoji only for a comment link")
        << u"{comment-emoji} {key}"_s << none << u"S"_s << none << true << none << none << u"\U0001F4AC ABC-1"_s;
    QTest::newRow("no comment emoji for an issue link")
        << u"{comment-emoji} {key}"_s << none << u"S"_s << none << false << none << none << u"ABC-1"_s;

    // Only the template is markup: what the server sent is inserted once, as text.
    QTest::newRow("summary with style tags stays text")
        << u"{summary}"_s << none << u"Fix <b>login</b> <i>now</i> & <tag>"_s << none << false << none << none
        << u"Fix <b>login</b> <i>now</i> & <tag>"_s;
    QTest::newRow("template's style tags around a summary with tags")
        << u"<b>{key}</b> {summary}"_s << none << u"a </b> <i>b"_s << none << false << none << none
        << marked(u"«ABC-1» a </b> <i>b"_s);
    QTest::newRow("summary holding the marker characters")
        << u"{summary}"_s << none << u"\uE002a\uE003 \uE000b\uE001"_s << none << false << none << none
        << u"\uFFFDa\uFFFD \uFFFDb\uFFFD"_s;
    QTest::newRow("type and status with tags") << u"{type} {STATUS}"_s << u"<i>Bug"_s << u"S"_s << u"<b>done</b>"_s
                                               << false << none << none << u"<i>Bug <B>DONE</B>"_s;
    QTest::newRow("a tag made of the template and a value stays text")
        << u"<{type}>{summary}</b>"_s << u"b"_s << u"S"_s << none << false << none << none << marked(u"<b>S»"_s);
    QTest::newRow("comment author and text with tags stay inside their italics")
        << u"{key}<c> {commenter-name}: {commenttext}</c>"_s << none << u"S"_s << none << true << u"<b>Looks</b> good"_s
        << u"</i>Ana"_s << marked(u"ABC-1 ‹</i>Ana›: ‹\u201C<b>Looks</b> good\u201D›"_s);
    QTest::newRow("summary with placeholders keeps them")
        << u"{summary}"_s << u"bug"_s << u"{type-emoji} {comment-emoji} {key} {status} {TYPE}!"_s << u"Done"_s << true
        << none << none << u"{type-emoji} {comment-emoji} {key} {status} {TYPE}!"_s;
    QTest::newRow("summary with a comment block keeps it")
        << u"{summary}"_s << none << u"a <c>b</c>"_s << none << false << none << none << u"a <c>b</c>"_s;
    QTest::newRow("type holding the status token") << u"{type} {TYPE}"_s << u"{status}"_s << u"S"_s << u"Done"_s
                                                   << false << none << none << u"{status} {STATUS}"_s;
    QTest::newRow("key holding the summary token")
        << u"{key}"_s << none << u"Sum"_s << none << false << none << none << u"ABC-1"_s;

    // A separator beside an empty value closes up; one beside text stays.
    QTest::newRow("two empty segments in a row") << u"{key} - {type} - {status} - {summary}"_s << none << u"S"_s << none
                                                 << false << none << none << u"ABC-1 - S"_s;
    QTest::newRow("different separators: the first stays")
        << u"{key} | {status} \u2014 {summary}"_s << none << u"S"_s << none << false << none << none << u"ABC-1 | S"_s;
    QTest::newRow("empty value at the start") << u"{TYPE}: {key} \u00B7 {summary}"_s << none << u"S"_s << none << false
                                              << none << none << u"ABC-1 \u00B7 S"_s;
    QTest::newRow("empty value at the end") << u"{key} \u00B7 {summary} \u00B7 {STATUS}"_s << none << u"S"_s << none
                                            << false << none << none << u"ABC-1 \u00B7 S"_s;
    QTest::newRow("brackets around an empty value go with it")
        << u"{key} ({status}) [{type}] {summary} \u201C{commenttext}\u201D"_s << none << u"S"_s << none << false << none
        << none << u"ABC-1 S"_s;
    QTest::newRow("brackets around a value stay") << u"{key} ({status}) [{type}]"_s << u"Bug"_s << u"S"_s << u"Done"_s
                                                  << false << none << none << u"ABC-1 (Done) [Bug]"_s;
    QTest::newRow("a value's own punctuation stays")
        << u"{summary} - {status}"_s << none << u"Really?!"_s << none << false << none << none << u"Really?!"_s;
    QTest::newRow("a label's punctuation stays")
        << u"{key} Status: {status}"_s << none << u"S"_s << none << false << none << none << u"ABC-1 Status:"_s;
    QTest::newRow("a spaced separator after a word goes")
        << u"{key} Status - {status}"_s << none << u"S"_s << none << false << none << none << u"ABC-1 Status"_s;
    QTest::newRow("a separator before a label goes at the start")
        << u"{TYPE} - Summary: {summary}"_s << none << u"S"_s << none << false << none << none << u"Summary: S"_s;
    QTest::newRow("a separator before a word stays")
        << u"{key} - {status}done"_s << none << u"S"_s << none << false << none << none << u"ABC-1 - done"_s;
    QTest::newRow("style markers by the separator stay") << u"{key}<b> - {status}</b> {summary}"_s << none << u"S"_s
                                                         << none << false << none << none << marked(u"ABC-1« - » S"_s);
    QTest::newRow("style markers of a dropped separator stay")
        << u"{key}<i> - {status}</i>"_s << none << u"S"_s << none << false << none << none << marked(u"ABC-1‹›"_s);
    QTest::newRow("a blank summary counts as empty")
        << u"{key} - {summary}"_s << none << u" \t "_s << none << false << none << none << u"ABC-1"_s;
    QTest::newRow("each line closes up on its own")
        << u"{key} - {status}\n{type}: {summary}"_s << none << u"S"_s << none << false << none << none << u"ABC-1\nS"_s;

    QTest::newRow("two spaces between placeholders")
        << u"{key}  {summary}"_s << none << u"S"_s << none << false << none << none << u"ABC-1 S"_s;
    QTest::newRow("tabs are not collapsed")
        << u"{key}\t\t{summary}"_s << none << u"S"_s << none << false << none << none << u"ABC-1\t\tS"_s;
    QTest::newRow("empty status segment in the middle")
        << u"{key} - {status} - {summary}"_s << none << u"S"_s << none << false << none << none << u"ABC-1 - S"_s;
    QTest::newRow("only spaces") << u"   "_s << none << u"S"_s << none << false << none << none << u""_s;
    QTest::newRow("only placeholders that are empty")
        << u" {type} {status} "_s << none << u"S"_s << none << false << none << none << u""_s;
    QTest::newRow("newlines at the ends stay, with the spaces inside them")
        << u"\n\t {key} \t\n"_s << none << u"S"_s << none << false << none << none << u"\n\t ABC-1 \t\n"_s;
    QTest::newRow("horizontal space at the ends")
        << u"\u00A0\t {key} \t\u2003"_s << none << u"S"_s << none << false << none << none << u"ABC-1"_s;
    // An unpaired surrogate, in the answer or the template, leaves the clean-up working; a pair stays as it is.
    const QString lowAlone(QChar(char16_t(0xDFDF)));
    QTest::newRow("unpaired surrogate in the summary")
        << u"{key} - {type} - {summary}  end"_s << none << (u"S"_s + lowAlone) << none << false << none << none
        << u"ABC-1 - S\uFFFD end"_s;
    QTest::newRow("unpaired surrogate in the template") << (u"{key}  "_s + lowAlone + u"<c>hidden</c>"_s) << none
                                                        << u"S"_s << none << false << none << none << u"ABC-1 \uFFFD"_s;
    QTest::newRow("surrogate pair kept") << u"{key}  {summary}"_s << none << u"\U0001F600"_s << none << false << none
                                         << none << u"ABC-1 \U0001F600"_s;
}

void TestTemplates::issueTemplate()
{
    QFETCH(QString, templ);
    QFETCH(QString, type);
    QFETCH(QString, summary);
    QFETCH(QString, status);
    QFETCH(bool, isComment);
    QFETCH(QString, commentText);
    QFETCH(QString, commentAuthor);
    QFETCH(QString, expected);
    QCOMPARE(Enrichment::renderTemplate(m_platform->settings(), templ, u"ABC-1"_s, opt(type), summary, opt(status),
                                        isComment, opt(commentText), opt(commentAuthor)),
             expected);
}

void TestTemplates::typeEmoji_data()
{
    QTest::addColumn<QList<TypeEmojiMapping>>("rows");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letter case ignored") << QList{row(u"Bug"_s, u"B"_s)} << u"BUG"_s << u"B ABC-1"_s;
    QTest::newRow("first row wins") << QList{row(u"bug"_s, u"1"_s), row(u"Bug"_s, u"2"_s)} << u"Bug"_s << u"1 ABC-1"_s;
    QTest::newRow("no row for the type") << QList{row(u"Bug"_s, u"B"_s)} << u"Epic"_s << u"ABC-1"_s;
    QTest::newRow("absent type takes the empty row")
        << QList{row(u"Bug"_s, u"B"_s), row(u""_s, u"E"_s)} << QString() << u"E ABC-1"_s;
}

void TestTemplates::typeEmoji()
{
    QFETCH(QList<TypeEmojiMapping>, rows);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    m_platform->settings().setTypeEmojiMappings(rows);
    QCOMPARE(Enrichment::renderTemplate(m_platform->settings(), u"{type-emoji} {key}"_s, u"ABC-1"_s, opt(type), u"S"_s,
                                        std::nullopt, false, std::nullopt, std::nullopt),
             expected);
}

void TestTemplates::pageTemplate_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default template") << Settings::defaultConfluenceTemplate << u"Design"_s << u"Page"_s
                                      << u"Design \u2014 ENG"_s;
    QTest::newRow("every token") << u"{type}: {title} ({space}/{id})"_s << u"Post"_s << u"Blog"_s
                                 << u"Blog: Post (ENG/777)"_s;
    QTest::newRow("style tags") << u"<b>{title}</b> <i>{space}</i>"_s << u"T"_s << u"Page"_s << marked(u"«T» ‹ENG›"_s);
    QTest::newRow("title holding tokens and tags stays text")
        << u"{title}"_s << u"{space} {id} <b>x</b> &amp;"_s << u"Page"_s << u"{space} {id} <b>x</b> &amp;"_s;
    QTest::newRow("spaces collapse, no empty-segment pass")
        << u"{title}  - - {type}  {space}"_s << u"T"_s << u"Page"_s << u"T - - Page ENG"_s;
    QTest::newRow("empty type: one separator stays")
        << u"{title}  - {type} -  {space}"_s << u"T"_s << u""_s << u"T - ENG"_s;
    QTest::newRow("no comment blocks here") << u"{title}<c>x</c>"_s << u"T"_s << u"Page"_s << u"T<c>x</c>"_s;
    QTest::newRow("ends trimmed, newlines kept") << u" \t{title}\n "_s << u"T"_s << u"Page"_s << u"T\n"_s;
    QTest::newRow("unpaired surrogate in the title")
        << u"{title}  {space}"_s << (QString(QChar(char16_t(0xD83D))) + u"T"_s) << u"Page"_s << u"\uFFFDT ENG"_s;
}

void TestTemplates::pageTemplate()
{
    QFETCH(QString, templ);
    QFETCH(QString, title);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    QCOMPARE(Enrichment::renderConfluenceTemplate(templ, title, u"ENG"_s, type, u"777"_s), expected);
}

void TestTemplates::pageWithoutSpace_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QString>("expected");
    // The space lookup failed: the page still reads well.
    QTest::newRow("default template") << Settings::defaultConfluenceTemplate << u"Design"_s;
    QTest::newRow("space first") << u"{space}: {title}"_s << u"Design"_s;
    QTest::newRow("space in brackets") << u"{title} ({space})"_s << u"Design"_s;
    QTest::newRow("space in the middle") << u"{title} \u2014 {space} \u2014 {id}"_s << u"Design \u2014 777"_s;
    QTest::newRow("styled space") << u"<b>{title}</b> \u2014 <i>{space}</i>"_s << marked(u"«Design»‹›"_s);
}

void TestTemplates::pageWithoutSpace()
{
    QFETCH(QString, templ);
    QFETCH(QString, expected);
    QCOMPARE(Enrichment::renderConfluenceTemplate(templ, u"Design"_s, QString(), u"Page"_s, u"777"_s), expected);
}

void TestTemplates::commentSnippet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absent") << QString() << u""_s;
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("only whitespace") << u" \n\t "_s << u""_s;
    QTest::newRow("one word") << u"Thanks"_s << u"\u201CThanks\u201D"_s;
    QTest::newRow("seven words, no ellipsis")
        << u"one two three four five six seven"_s << u"\u201Cone two three four five six seven\u201D"_s;
    QTest::newRow("eight words, cut after seven")
        << u"one two three four five six seven eight"_s << u"\u201Cone two three four five six seven\u2026\u201D"_s;
    QTest::newRow("any whitespace splits, runs count once") << u"  a\n\nb\tc\u00A0d  "_s << u"\u201Ca b c d\u201D"_s;
    QTest::newRow("words as the user sees them")
        << u"caf\u0065\u0301 \U0001F469\u200D\U0001F4BB 2 3 4 5 6 7"_s
        << u"\u201Ccaf\u0065\u0301 \U0001F469\u200D\U0001F4BB 2 3 4 5 6\u2026\u201D"_s;
}

void TestTemplates::commentSnippet()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Enrichment::commentSnippet(opt(text)), expected);
}

void TestTemplates::styleTags()
{
    QCOMPARE(Enrichment::applyStyleTags(u"<i>a</i><b>b</b> <I>c</I> <b"_s),
             u"\uE000a\uE001\uE002b\uE003 <I>c</I> <b"_s);
    QCOMPARE(Enrichment::wrapItalic(QString()), QString());
    QCOMPARE(Enrichment::wrapItalic(u"x"_s), u"\uE000x\uE001"_s);
}

QTEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
