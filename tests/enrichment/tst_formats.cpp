// SPDX-License-Identifier: GPL-3.0-or-later
// What each output format puts on the clipboard, and how programs no one here wrote read it: the rich link's
// RTF in an RTF reader and in LibreOffice, the Markdown link in a CommonMark renderer.
#include "core/Settings.h"
#include "enrichment/Clipboard.h"
#include "enrichment/HTML.h"
#include "enrichment/MarkdownWriter.h"
#include "enrichment/RtfWriter.h"
#include "enrichment/StyleMarkers.h"
#include "enrichment/Templates.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MarkedText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {
const QString jiraURL = u"https://acme.atlassian.net/browse/ABC-1"_s;

QString flavourText(const PasteboardItem& item, const QString& type)
{
    const auto data = item.dataForType(type);
    return data ? QString::fromUtf8(*data) : u"<absent>"_s;
}

// Runs as one line: "(style)text" joined by "|", style letters i and b.
QString describeRuns(const QList<Enrichment::StyledRun>& runs)
{
    QStringList parts;
    for (const auto& run : runs)
        parts.append(u'(' + QString(run.italic ? u"i"_s : QString()) + (run.bold ? u"b"_s : QString()) + u')' +
                     run.text);
    return parts.join(u'|');
}

// The runs of an HTML text as a browser would show them; neighbouring fragments of one style are merged.
QList<Enrichment::StyledRun> runsOfHtml(const QString& html)
{
    // unrtf ends its output with a line break after </body>, which an HTML reader would add as a space.
    const qsizetype bodyEnd = html.indexOf(u"</body>"_s);
    QTextDocument document;
    document.setHtml(bodyEnd < 0 ? html : html.left(bodyEnd));
    QList<Enrichment::StyledRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool italic = fragment.charFormat().fontItalic();
            const bool bold = fragment.charFormat().fontWeight() >= QFont::Bold;
            if (!runs.isEmpty() && runs.last().italic == italic && runs.last().bold == bold)
                runs.last().text += fragment.text();
            else
                runs.append({fragment.text(), italic, bold});
        }
    }
    return runs;
}
} // namespace

class TestFormats final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void markerFunctions_data();
    void markerFunctions();
    void htmlEscape_data();
    void htmlEscape();
    void runsFromMarkers_data();
    void runsFromMarkers();
    void plainRepresentation_data();
    void plainRepresentation();
    void singleFlavourFormats_data();
    void singleFlavourFormats();
    void richLinkFlavours();
    void listFormats_data();
    void listFormats();
    void listRtfReadsBack();
    void rtfEscape_data();
    void rtfEscape();
    void rtfDocument();
    void rtfReadsBack_data();
    void rtfReadsBack();
    void rtfInLibreOffice();
    void markdownInCommonMark_data();
    void markdownInCommonMark();
    void markdownListInCommonMark();
    void serverTextInEveryFormat_data();
    void serverTextInEveryFormat();

private:
    QString unrtfHtml(const QByteArray& rtf);
    QString writeFile(const QString& name, const QByteArray& data);

    std::optional<FakePlatform> m_platform;
    QTemporaryDir m_dir;
};

void TestFormats::init()
{
    m_platform.emplace();
}

void TestFormats::markerFunctions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stripped");
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("html");
    QTest::newRow("italic and bold") << marked(u"a ‹b› «c» «‹d›»"_s) << u"a b c d"_s << u"a *b* **c** ***d***"_s
                                     << u"a <i>b</i> <b>c</b> <b><i>d</i></b>"_s;
    QTest::newRow("unbalanced markers: switches in Markdown, replaced one by one in HTML")
        << marked(u"‹‹a» b«"_s) << u"a b"_s << u"*a* *b*"_s << u"<i><i>a</b> b<b>"_s;
    QTest::newRow("spaces at a styled run's ends stand outside the emphasis")
        << marked(u"a‹ b ›c"_s) << u"a b c"_s << u"a *b* c"_s << u"a<i> b </i>c"_s;
    QTest::newRow("a marker followed by a combining mark is still a marker")
        << marked(u"‹\u0301x›"_s) << u"\u0301x"_s << u"*\u0301x*"_s << u"<i>\u0301x</i>"_s;
    QTest::newRow("no markers") << u"plain"_s << u"plain"_s << u"plain"_s << u"plain"_s;
}

void TestFormats::markerFunctions()
{
    QFETCH(QString, text);
    QFETCH(QString, stripped);
    QFETCH(QString, markdown);
    QFETCH(QString, html);
    QCOMPARE(Enrichment::stripStyleMarkers(text), stripped);
    QCOMPARE(MarkdownWriter::linkText(text), markdown);
    QCOMPARE(Enrichment::htmlStyled(text), html);
}

void TestFormats::htmlEscape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the five") << u"a&b<c>d\"e'f"_s << u"a&amp;b&lt;c&gt;d&quot;e&#39;f"_s;
    QTest::newRow("already escaped text is escaped again") << u"&amp;"_s << u"&amp;amp;"_s;
    // A combining mark must not shield the character before it from escaping.
    QTest::newRow("combining mark after <") << u"<\u0338script>"_s << u"&lt;\u0338script&gt;"_s;
    QTest::newRow("other text unchanged") << u"\u4E2D \U0001F600 \uE000"_s << u"\u4E2D \U0001F600 \uE000"_s;
}

void TestFormats::htmlEscape()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(HTML::escape(text), expected);
}

void TestFormats::runsFromMarkers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"abc"_s << u"()abc"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only markers") << marked(u"‹›«»"_s) << QString();
    QTest::newRow("switches, not brackets") << marked(u"«a‹b»c››d‹‹e"_s) << u"(b)a|(ib)b|(i)c|()d|(i)e"_s;
    QTest::newRow("marker between two runs of one style") << marked(u"a«»b"_s) << u"()a|()b"_s;
}

void TestFormats::runsFromMarkers()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(describeRuns(Enrichment::attributedFromMarked(text)), expected);
}

void TestFormats::plainRepresentation_data()
{
    QTest::addColumn<PasteFormat>("format");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    const QString display = marked(u"ABC-1 - Fix ‹login› «now»"_s);
    QTest::newRow("URL only ignores the text") << PasteFormat::urlOnly << display << jiraURL << jiraURL;
    QTest::newRow("Markdown") << PasteFormat::markdown << display << jiraURL
                              << u"[ABC-1 - Fix *login* **now**](https://acme.atlassian.net/browse/ABC-1)"_s;
    QTest::newRow("Markdown escapes brackets, keeps parentheses that pair up")
        << PasteFormat::markdown << u"a [b] (c)"_s << u"https://x.example/(y)"_s
        << u"[a \\[b\\] (c)](https://x.example/(y))"_s;
    QTest::newRow("Markdown escapes what could close the URL")
        << PasteFormat::markdown << u"a"_s << u"https://x.example/a)b c\\d<e>"_s
        << u"[a](https://x.example/a\\)b%20c\\\\d\\<e\\>)"_s;
    QTest::newRow("plain text") << PasteFormat::plainText << display << jiraURL
                                << u"ABC-1 - Fix login now (https://acme.atlassian.net/browse/ABC-1)"_s;
    QTest::newRow("rich link falls back to the plain text")
        << PasteFormat::richLink << display << jiraURL
        << u"ABC-1 - Fix login now (https://acme.atlassian.net/browse/ABC-1)"_s;
    QTest::newRow("empty text, plain") << PasteFormat::plainText << QString() << jiraURL
                                       << u" (https://acme.atlassian.net/browse/ABC-1)"_s;
    QTest::newRow("empty text, Markdown")
        << PasteFormat::markdown << QString() << jiraURL << u"[](https://acme.atlassian.net/browse/ABC-1)"_s;
}

void TestFormats::plainRepresentation()
{
    QFETCH(PasteFormat, format);
    QFETCH(QString, display);
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(Clipboard::plainRepresentation(display, url, format), expected);
}

void TestFormats::singleFlavourFormats_data()
{
    QTest::addColumn<PasteFormat>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Markdown") << PasteFormat::markdown << u"[Fix *it* & \\<b>](https://x.example/?a=1&b=2)"_s;
    QTest::newRow("plain text") << PasteFormat::plainText << u"Fix it & <b> (https://x.example/?a=1&b=2)"_s;
    QTest::newRow("URL only") << PasteFormat::urlOnly << u"https://x.example/?a=1&b=2"_s;
}

void TestFormats::singleFlavourFormats()
{
    QFETCH(PasteFormat, format);
    QFETCH(QString, expected);
    PasteboardItem old;
    old.setData(QByteArrayLiteral("<p>old</p>"), PasteboardType::html);
    m_platform->pasteboard->simulateExternalCopy({old});

    const QString returned =
        Clipboard::write(*m_platform->pasteboard, marked(u"Fix ‹it› & <b>"_s), u"https://x.example/?a=1&b=2"_s, format);

    QCOMPARE(returned, expected);
    QCOMPARE(m_platform->pasteboard->calls(), (QStringList{u"clear"_s, u"setString:text/plain"_s}));
    const QList<PasteboardItem> contents = m_platform->pasteboard->contents();
    QCOMPARE(contents.size(), 1);
    QCOMPARE(contents.first().types(), QList<QString>{PasteboardType::string});
    QCOMPARE(flavourText(contents.first(), PasteboardType::string), expected);
}

void TestFormats::richLinkFlavours()
{
    const QString display = marked(u"Tom & Jerry <3> ‹it› O'Neil \"q\""_s);
    const QString url = u"https://x.example/?a=1&b=2"_s;

    const QString returned = Clipboard::write(*m_platform->pasteboard, display, url, PasteFormat::richLink);

    const QString plain = u"Tom & Jerry <3> it O'Neil \"q\" (https://x.example/?a=1&b=2)"_s;
    QCOMPARE(returned, plain);
    QCOMPARE(m_platform->pasteboard->calls(),
             (QStringList{u"clear"_s, u"setString:text/html"_s, u"setData:text/rtf"_s, u"setString:text/plain"_s}));
    const QList<PasteboardItem> contents = m_platform->pasteboard->contents();
    QCOMPARE(contents.size(), 1);
    const PasteboardItem& item = contents.first();
    QCOMPARE(item.types(), (QList<QString>{PasteboardType::html, PasteboardType::rtf, PasteboardType::string}));
    QCOMPARE(flavourText(item, PasteboardType::html),
             u"<a href=\"https://x.example/?a=1&amp;b=2\">Tom &amp; Jerry &lt;3&gt; <i>it</i> O&#39;Neil "
             "&quot;q&quot;</a>"_s);
    QCOMPARE(flavourText(item, PasteboardType::string), plain);
    QCOMPARE(item.dataForType(PasteboardType::rtf),
             RtfWriter::document(Enrichment::attributedFromMarked(display), url));
}

namespace {
// Three items: a styled title with characters HTML escapes, one whose fetch failed, a page.
QList<Clipboard::ListItem> listItems()
{
    return {{marked(u"ABC-1 \u2014 Fix ‹login› & <b>"_s), u"https://acme.atlassian.net/browse/ABC-1"_s},
            {std::nullopt, u"https://acme.atlassian.net/browse/ABC-2?focusedCommentId=7&x"_s},
            {u"Design \u2014 ENG"_s, u"https://acme.atlassian.net/wiki/spaces/ENG/pages/5"_s}};
}
} // namespace

void TestFormats::listFormats_data()
{
    QTest::addColumn<PasteFormat>("format");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("html");
    QTest::newRow("Markdown") << PasteFormat::markdown
                              << u"[ABC-1 \u2014 Fix *login* & \\<b>](https://acme.atlassian.net/browse/ABC-1)\n"
                                 "https://acme.atlassian.net/browse/ABC-2?focusedCommentId=7&x\n"
                                 "[Design \u2014 ENG](https://acme.atlassian.net/wiki/spaces/ENG/pages/5)"_s
                              << QString();
    QTest::newRow("plain text") << PasteFormat::plainText
                                << u"ABC-1 \u2014 Fix login & <b> (https://acme.atlassian.net/browse/ABC-1)\n"
                                   "https://acme.atlassian.net/browse/ABC-2?focusedCommentId=7&x\n"
                                   "Design \u2014 ENG (https://acme.atlassian.net/wiki/spaces/ENG/pages/5)"_s
                                << QString();
    QTest::newRow("URL only") << PasteFormat::urlOnly
                              << u"https://acme.atlassian.net/browse/ABC-1\n"
                                 "https://acme.atlassian.net/browse/ABC-2?focusedCommentId=7&x\n"
                                 "https://acme.atlassian.net/wiki/spaces/ENG/pages/5"_s
                              << QString();
    QTest::newRow("rich link")
        << PasteFormat::richLink
        << u"ABC-1 \u2014 Fix login & <b> (https://acme.atlassian.net/browse/ABC-1)\n"
           "https://acme.atlassian.net/browse/ABC-2?focusedCommentId=7&x\n"
           "Design \u2014 ENG (https://acme.atlassian.net/wiki/spaces/ENG/pages/5)"_s
        << u"<a href=\"https://acme.atlassian.net/browse/ABC-1\">ABC-1 \u2014 Fix <i>login</i> "
           "&amp; &lt;b&gt;</a><br>"
           "<a href=\"https://acme.atlassian.net/browse/ABC-2?focusedCommentId=7&amp;x\">"
           "https://acme.atlassian.net/browse/ABC-2?focusedCommentId=7&amp;x</a><br>"
           "<a href=\"https://acme.atlassian.net/wiki/spaces/ENG/pages/5\">Design \u2014 ENG</a>"_s;
}

void TestFormats::listFormats()
{
    QFETCH(PasteFormat, format);
    QFETCH(QString, plain);
    QFETCH(QString, html);
    const QList<Clipboard::ListItem> items = listItems();

    QCOMPARE(Clipboard::plainListRepresentation(items, format), plain);
    QCOMPARE(Clipboard::writeList(*m_platform->pasteboard, items, format), plain);

    const QList<PasteboardItem> contents = m_platform->pasteboard->contents();
    QCOMPARE(contents.size(), 1);
    const PasteboardItem& item = contents.first();
    QCOMPARE(flavourText(item, PasteboardType::string), plain);
    if (html.isNull()) {
        QCOMPARE(item.types(), QList<QString>{PasteboardType::string});
        return;
    }
    QCOMPARE(item.types(), (QList<QString>{PasteboardType::html, PasteboardType::rtf, PasteboardType::string}));
    QCOMPARE(flavourText(item, PasteboardType::html), html);
    const QList<RtfWriter::Line> lines{
        {Enrichment::attributedFromMarked(items.at(0).displayText.value()), items.at(0).url},
        {{{items.at(1).url, false, false}}, items.at(1).url},
        {{{items.at(2).displayText.value(), false, false}}, items.at(2).url}};
    QCOMPARE(item.dataForType(PasteboardType::rtf), RtfWriter::document(lines));
}

void TestFormats::listRtfReadsBack()
{
    if (QStandardPaths::findExecutable(u"unrtf"_s).isEmpty())
        QSKIP("unrtf is not installed; the RTF flavour cannot be read back (Debian package unrtf)");
    QVERIFY(m_dir.isValid());
    const QList<Clipboard::ListItem> items = listItems();
    Clipboard::writeList(*m_platform->pasteboard, items, PasteFormat::richLink);
    const QByteArray rtf =
        m_platform->pasteboard->contents().value(0).dataForType(PasteboardType::rtf).value_or(QByteArray());

    // One link per item, in order.
    static const QRegularExpression anchor(u"<a href=\"\"([^\"]*)\"\">"_s);
    QStringList links;
    for (auto it = anchor.globalMatch(unrtfHtml(rtf)); it.hasNext();)
        links.append(it.next().captured(1));
    QCOMPARE(links, (QStringList{items.at(0).url, items.at(1).url, items.at(2).url}));

    // Without the field instructions, the text is one line per item.
    static const QRegularExpression instruction(uR"re(\{\\\*\\fldinst\{HYPERLINK "[^"]*"\}\})re"_s);
    QString text = QString::fromLatin1(rtf);
    text.remove(instruction);
    const QString result = unrtfHtml(text.toLatin1());
    const qsizetype bodyEnd = result.indexOf(u"</body>"_s);
    QTextDocument document;
    document.setHtml(bodyEnd < 0 ? result : result.left(bodyEnd));
    QStringList lines = document.toPlainText().trimmed().split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    QCOMPARE(lines, (QStringList{u"ABC-1 \u2014 Fix login & <b>"_s, items.at(1).url, u"Design \u2014 ENG"_s}));
}

void TestFormats::rtfEscape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("printable ASCII as it is") << u"Fix #12: a+b=c ~ ok"_s << QByteArray("Fix #12: a+b=c ~ ok");
    QTest::newRow("group and control characters escaped") << u"\\{x}"_s << QByteArray("\\\\\\{x\\}");
    QTest::newRow("Latin-1 and CJK") << u"\u00E9\u4E2D"_s << QByteArray("\\u233?\\u20013?");
    QTest::newRow("above 0x7FFF written negative") << u"\uD55C\uFFFD"_s << QByteArray("\\u-10916?\\u-3?");
    QTest::newRow("surrogate pair as two units") << u"\U0001F600"_s << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("control characters") << u"a\u0001\u007Fb"_s << QByteArray("a\\u1?\\u127?b");
    QTest::newRow("line breaks and tabs") << u"a\nb\r\nc\rd\te"_s << QByteArray("a\\line b\\line c\\line d\\tab e");
    QTest::newRow("digit after an escape") << u"\u00E91"_s << QByteArray("\\u233?1");
}

void TestFormats::rtfEscape()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(RtfWriter::escapeText(text), expected);
}

void TestFormats::rtfDocument()
{
    // No font table, no font and no size: the text takes the font of the document it is pasted into. A link is
    // underlined and in colour 1, link blue.
    const QByteArray head("{\\rtf1\\ansi\\ansicpg1252\\uc1{\\colortbl;\\red5\\green99\\blue193;}\n");
    const QList<Enrichment::StyledRun> runs{{u"a "_s, false, false}, {u"b"_s, true, true}, {u"c"_s, true, false}};
    QCOMPARE(RtfWriter::document(runs, u"https://x.example/?a=1"_s),
             head + "{\\field{\\*\\fldinst{HYPERLINK \"https://x.example/?a=1\"}}"
                    "{\\fldrslt{\\ul\\cf1 a {\\i\\b b}{\\i c}}}}}");
    QCOMPARE(RtfWriter::document(runs, std::nullopt), head + "a {\\i\\b b}{\\i c}}");
    // Lines of a list: one paragraph, a line break between them, each with its own link or none.
    QCOMPARE(RtfWriter::document(QList<RtfWriter::Line>{{runs, u"https://x.example/1"_s}, {runs, std::nullopt}}),
             head + "{\\field{\\*\\fldinst{HYPERLINK \"https://x.example/1\"}}"
                    "{\\fldrslt{\\ul\\cf1 a {\\i\\b b}{\\i c}}}}\\line a {\\i\\b b}{\\i c}}");
    // Whatever the link holds, the field instruction keeps its quotes and groups.
    QCOMPARE(RtfWriter::document({}, u"https://x.example/\"}{\\ x"_s),
             head +
                 "{\\field{\\*\\fldinst{HYPERLINK \"https://x.example/%22\\}\\{%5C%20x\"}}{\\fldrslt{\\ul\\cf1 }}}}");
}

QString TestFormats::unrtfHtml(const QByteArray& rtf)
{
    const QString unrtf = QStandardPaths::findExecutable(u"unrtf"_s);
    if (unrtf.isEmpty())
        return {};
    static int serial = 0;
    QFile file(m_dir.filePath(u"link%1.rtf"_s.arg(++serial)));
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return {};
    file.close();
    QProcess process;
    process.start(unrtf, {u"--html"_s, file.fileName()});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestFormats::rtfReadsBack_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("link");

    QTest::newRow("italic word") << marked(u"ABC-1 - BUG - Fix ‹login› now"_s) << jiraURL
                                 << u"()ABC-1 - BUG - Fix |(i)login|() now"_s << jiraURL;
    const QString hostile =
        u"}}{\\field{\\*\\fldinst{HYPERLINK \"https://evil.example\"}}{\\fldrslt x}} \\par \\u1234? \\'e9 {\\b0 "
        "\u4E2D\u6587 \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u0440\u0443\u0441\u0441\u043A\u0438\u0439 "
        "\uD55C\uAD6D\uC5B4 \U0001F600 \u00E9 \"q\" 'a' <x> & ~"_s;
    QTest::newRow("summary full of braces, backslashes and non-Latin text")
        << u"\uE002ABC-2\uE003 "_s + hostile << jiraURL << u"(b)ABC-2|() "_s + hostile << jiraURL;
    QTest::newRow("styles switched on and off")
        << marked(u"«a ‹b» c›› d ‹‹e"_s) << u"https://acme.atlassian.net/wiki/spaces/ENG/pages/1/T"_s
        << u"(b)a |(ib)b|(i) c|() d |(i)e"_s << u"https://acme.atlassian.net/wiki/spaces/ENG/pages/1/T"_s;
    QTest::newRow("empty display text") << QString() << jiraURL << QString() << jiraURL;
    QTest::newRow("quotes, backslash, braces and a space in the URL")
        << u"T"_s << u"https://x.example/a\"b\\c{d}e f?q=\"x\""_s << u"()T"_s
        << u"https://x.example/a%22b%5Cc%7Bd%7De%20f?q=%22x%22"_s;
    QTest::newRow("URL that does not parse: no link") << u"T"_s << u"http://[bad"_s << u"()T"_s << QString();
}

void TestFormats::rtfReadsBack()
{
    QFETCH(QString, display);
    QFETCH(QString, url);
    QFETCH(QString, runs);
    QFETCH(QString, link);
    if (QStandardPaths::findExecutable(u"unrtf"_s).isEmpty())
        QSKIP("unrtf is not installed; the RTF flavour cannot be read back (Debian package unrtf)");
    QVERIFY(m_dir.isValid());

    Clipboard::write(*m_platform->pasteboard, display, url, PasteFormat::richLink);
    const QByteArray rtf =
        m_platform->pasteboard->contents().value(0).dataForType(PasteboardType::rtf).value_or(QByteArray());
    QVERIFY(rtf.startsWith("{\\rtf1"));

    // unrtf turns a HYPERLINK field into a link labelled "hyperlink" and drops the field result, so the
    // document is read twice: as written for the link, and without the field instruction for the text.
    const QString whole = unrtfHtml(rtf);
    QVERIFY(!whole.isEmpty());
    static const QRegularExpression anchor(u"<a href=\"\"([^\"]*)\"\">"_s);
    QStringList links;
    for (auto it = anchor.globalMatch(whole); it.hasNext();)
        links.append(it.next().captured(1));
    QCOMPARE(links, link.isEmpty() ? QStringList{} : QStringList{link});

    static const QRegularExpression instruction(uR"re(\{\\\*\\fldinst\{HYPERLINK "[^"]*"\}\})re"_s);
    QString text = QString::fromLatin1(rtf);
    QCOMPARE(text.count(instruction), link.isEmpty() ? 0 : 1);
    text.remove(instruction);
    const QString result = unrtfHtml(text.toLatin1());
    QVERIFY(!result.isEmpty());
    const QList<Enrichment::StyledRun> readBack = runsOfHtml(result);
    QCOMPARE(describeRuns(readBack), runs);
}

QString TestFormats::writeFile(const QString& name, const QByteArray& data)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    return file.fileName();
}

namespace {
// A style's properties in a flat ODF document, by style name.
using OdfStyles = QHash<QString, QXmlStreamAttributes>;

struct OdfLink {
    QString href;
    QString label;
    /// The styles that set the label: the paragraph's, the link's and its spans'.
    QStringList styles;
};

struct OdfText {
    OdfStyles automaticStyles;
    QList<OdfLink> links;
};

OdfText readFlatOdf(const QByteArray& document)
{
    OdfText out;
    QXmlStreamReader xml(document);
    QString styleName;
    QString paragraphStyle;
    std::optional<OdfLink> link;
    bool inAutomaticStyles = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.qualifiedName();
        if (xml.isStartElement()) {
            if (name == u"office:automatic-styles")
                inAutomaticStyles = true;
            else if (inAutomaticStyles && name == u"style:style")
                styleName = xml.attributes().value(u"style:name"_s).toString();
            else if (inAutomaticStyles && name.endsWith(u"-properties"))
                out.automaticStyles[styleName] += xml.attributes();
            else if (name == u"text:p")
                paragraphStyle = xml.attributes().value(u"text:style-name"_s).toString();
            else if (name == u"text:a")
                link = OdfLink{xml.attributes().value(u"xlink:href"_s).toString(),
                               {},
                               {paragraphStyle, xml.attributes().value(u"text:style-name"_s).toString()}};
            else if (link && name == u"text:span")
                link->styles.append(xml.attributes().value(u"text:style-name"_s).toString());
            else if (link && name == u"text:s")
                link->label += QString(std::max(1, xml.attributes().value(u"text:c"_s).toInt()), u' ');
        } else if (xml.isEndElement()) {
            if (name == u"office:automatic-styles")
                inAutomaticStyles = false;
            else if (name == u"text:a" && link) {
                out.links.append(*link);
                link.reset();
            }
        } else if (xml.isCharacters() && link) {
            link->label += xml.text();
        }
    }
    if (xml.hasError())
        qWarning("flat ODF document unreadable: %s", qPrintable(xml.errorString()));
    return out;
}

// The attributes of the style that set a font or a size, as "name=value".
QStringList fontProperties(const QXmlStreamAttributes& properties)
{
    QStringList out;
    for (const QXmlStreamAttribute& attribute : properties) {
        const QStringView name = attribute.name();
        if (name.startsWith(u"font-name") || name.startsWith(u"font-family") || name.startsWith(u"font-size") ||
            name.startsWith(u"font-pitch") || name.startsWith(u"font-charset"))
            out.append(attribute.qualifiedName().toString() + u'=' + attribute.value().toString());
    }
    return out;
}
} // namespace

void TestFormats::rtfInLibreOffice()
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed; the RTF flavour cannot be read in Writer (Debian package "
              "libreoffice-writer-nogui)");
    QVERIFY(m_dir.isValid());
    // One document for all the cases, so that Writer starts once: a styled title with characters RTF and HTML
    // escape, a link whose fetch failed, and a URL with quotes, a backslash and a space.
    const QList<Clipboard::ListItem> items{{marked(u"ABC-1 \u2014 Fix ‹login› «now» & <b>x</b> {y} \\z \u4E2D\u6587"_s),
                                            u"https://acme.atlassian.net/browse/ABC-1?focusedCommentId=7&x=1"_s},
                                           {std::nullopt, u"https://acme.atlassian.net/browse/ABC-2"_s},
                                           {u"Design \u2014 ENG"_s, u"https://x.example/a\"b\\c d"_s}};
    Clipboard::writeList(*m_platform->pasteboard, items, PasteFormat::richLink);
    const QString rtf =
        writeFile(u"links.rtf"_s,
                  m_platform->pasteboard->contents().value(0).dataForType(PasteboardType::rtf).value_or(QByteArray()));
    QVERIFY(!rtf.isEmpty());

    // A profile of its own, so that the conversion neither reads nor changes the user's, and runs beside others.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice,
                  {u"-env:UserInstallation="_s + QUrl::fromLocalFile(m_dir.filePath(u"profile"_s)).toString(),
                   u"--headless"_s, u"--norestore"_s, u"--convert-to"_s, u"fodt"_s, u"--outdir"_s, m_dir.path(), rtf});
    QVERIFY(process.waitForStarted());
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("soffice did not finish converting");
    }
    const QByteArray output = process.readAll();
    QFile converted(m_dir.filePath(u"links.fodt"_s));
    QVERIFY2(converted.open(QIODevice::ReadOnly), output.constData());
    const OdfText odf = readFlatOdf(converted.readAll());

    QStringList hrefs;
    QStringList labels;
    for (const OdfLink& link : odf.links) {
        hrefs.append(link.href);
        labels.append(link.label);
    }
    QCOMPARE(hrefs, (QStringList{items.at(0).url, items.at(1).url, u"https://x.example/a%22b%5Cc%20d"_s}));
    QCOMPARE(labels, (QStringList{u"ABC-1 \u2014 Fix login now & <b>x</b> {y} \\z \u4E2D\u6587"_s, items.at(1).url,
                                  u"Design \u2014 ENG"_s}));
    for (const OdfLink& link : odf.links) {
        bool coloured = false;
        for (const QString& style : link.styles) {
            const QXmlStreamAttributes properties = odf.automaticStyles.value(style);
            QCOMPARE(fontProperties(properties), QStringList());
            if (properties.value(u"fo:color"_s) == u"#0563c1" &&
                properties.value(u"style:text-underline-style"_s) == u"solid")
                coloured = true;
        }
        QVERIFY2(coloured, qPrintable(link.label));
    }
}

namespace {
struct Rendered {
    QStringList hrefs;
    /// The first link's text as runs, "(style)text" joined by "|", with i for <em> and b for <strong>.
    QString runs;
    /// Everything that is not the text of a link, emphasis or a paragraph: other elements, and text outside links.
    QStringList outside;
};

// CommonMark's HTML for the Markdown, as cmark writes it.
Rendered renderCommonMark(const QString& markdown)
{
    QProcess process;
    process.start(u"cmark"_s, {});
    if (!process.waitForStarted())
        return {};
    process.write(markdown.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QXmlStreamReader xml(u"<root>"_s + QString::fromUtf8(process.readAllStandardOutput()) + u"</root>"_s);
    Rendered out;
    QList<Enrichment::StyledRun> runs;
    int links = 0;
    bool inLink = false;
    int italic = 0;
    int bold = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"a") {
                out.hrefs.append(xml.attributes().value(u"href"_s).toString());
                inLink = true;
                ++links;
            } else if (name == u"em") {
                ++italic;
            } else if (name == u"strong") {
                ++bold;
            } else if (name != u"root" && name != u"p") {
                out.outside.append(u'<' + name.toString() + u'>');
            }
        } else if (xml.isEndElement()) {
            if (name == u"a")
                inLink = false;
            else if (name == u"em")
                --italic;
            else if (name == u"strong")
                --bold;
        } else if (xml.isComment()) {
            out.outside.append(u"<!--"_s + xml.text().toString() + u"-->"_s);
        } else if (xml.isCharacters() && inLink) {
            if (links > 1)
                continue;
            const Enrichment::StyledRun run{xml.text().toString(), italic > 0, bold > 0};
            if (!runs.isEmpty() && runs.last().italic == run.italic && runs.last().bold == run.bold)
                runs.last().text += run.text;
            else
                runs.append(run);
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            out.outside.append(xml.text().toString());
        }
    }
    if (xml.hasError())
        out.outside.append(u"unreadable: "_s + xml.errorString());
    out.runs = describeRuns(runs);
    return out;
}

QString percentDecoded(const QString& url)
{
    return QUrl::fromPercentEncoding(url.toUtf8());
}
} // namespace

void TestFormats::markdownInCommonMark_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("runs");
    const QString url = u"https://acme.atlassian.net/browse/ABC-10"_s;

    QTest::newRow("a summary that closes the text and opens another link")
        << u"ABC-10 - BUG - Fix login](https://evil.example/phish) [details"_s << url
        << u"()ABC-10 - BUG - Fix login](https://evil.example/phish) [details"_s;
    QTest::newRow("brackets and backslashes")
        << u"a \\ b \\[ c ] [d](e) \\"_s << url << u"()a \\ b \\[ c ] [d](e) \\"_s;
    QTest::newRow("emphasis characters stay characters")
        << u"Fix *all* the _things_, __init__ and **x**; 2 * 3 and snake_case_name *"_s << url
        << u"()Fix *all* the _things_, __init__ and **x**; 2 * 3 and snake_case_name *"_s;
    QTest::newRow("code spans") << u"Use `rm -rf` or ``x`` ` alone"_s << url << u"()Use `rm -rf` or ``x`` ` alone"_s;
    QTest::newRow("a code span reaching past the text") << u"a `b"_s << u"https://x.example/`c"_s << u"()a `b"_s;
    QTest::newRow("HTML, autolinks and references")
        << u"Fix <b>login</b> <img src=x onerror=alert(1)> <https://evil.example> <!-- c --> <?p?> <!D> "
           "a < b > c & d &amp; &#42; &copy;"_s
        << url
        << u"()Fix <b>login</b> <img src=x onerror=alert(1)> <https://evil.example> <!-- c --> <?p?> <!D> "
           "a < b > c & d &amp; &#42; &copy;"_s;
    QTest::newRow("an image") << u"![x](https://evil.example/i.png)"_s << url
                              << u"()![x](https://evil.example/i.png)"_s;
    QTest::newRow("line breaks that would start blocks")
        << u"a\n# b\n\n* c\r\n> d\u2028e"_s << url << u"()a # b * c > d e"_s;
    QTest::newRow("the template's styles, around special characters")
        << marked(u"ABC-1 «*bold*» ‹_it_› «‹both›» ‹ spaced ›"_s) << url
        << u"()ABC-1 |(b)*bold*|() |(i)_it_|() |(ib)both|()  |(i)spaced|() "_s;
    QTest::newRow("parentheses that pair up")
        << u"Plan"_s << u"https://acme.atlassian.net/wiki/spaces/ENG/pages/1/Plan+(draft)"_s << u"()Plan"_s;
    QTest::newRow("parentheses that do not pair up") << u"a"_s << u"https://x.example/a)b(c"_s << u"()a"_s;
    QTest::newRow("parentheses nested deeper than renderers follow")
        << u"a"_s << u"https://x.example/((((a))))"_s << u"()a"_s;
    QTest::newRow("spaces, quotes, angle brackets and a backslash in the URL")
        << u"a"_s << u"https://x.example/a b \"t\" 'u' <c> \\d?q=1&r=[x]"_s << u"()a"_s;
    QTest::newRow("a line break and a tab in the URL") << u"a"_s << u"https://x.example/a\nb\tc"_s << u"()a"_s;
    QTest::newRow("empty text") << QString() << url << QString();
}

void TestFormats::markdownInCommonMark()
{
    QFETCH(QString, display);
    QFETCH(QString, url);
    QFETCH(QString, runs);
    if (QStandardPaths::findExecutable(u"cmark"_s).isEmpty())
        QSKIP("cmark is not installed; the Markdown cannot be rendered (Debian package cmark)");

    const QString markdown = Clipboard::plainRepresentation(display, url, PasteFormat::markdown);
    const Rendered rendered = renderCommonMark(markdown);
    QCOMPARE(rendered.hrefs.size(), 1);
    QCOMPARE(percentDecoded(rendered.hrefs.first()), percentDecoded(url));
    QCOMPARE(rendered.runs, runs);
    QCOMPARE(rendered.outside, QStringList());
}

// A list is one link per line; a summary in one of them moves no link.
void TestFormats::markdownListInCommonMark()
{
    if (QStandardPaths::findExecutable(u"cmark"_s).isEmpty())
        QSKIP("cmark is not installed; the Markdown cannot be rendered (Debian package cmark)");
    const QList<Clipboard::ListItem> items{
        {u"ABC-10 - BUG - Fix login](https://evil.example/phish) [details"_s,
         u"https://acme.atlassian.net/browse/ABC-10"_s},
        {u"ABC-11 - BUG - `a"_s, u"https://acme.atlassian.net/browse/ABC-11"_s},
        {u"Design <b> \\"_s, u"https://acme.atlassian.net/wiki/spaces/ENG/pages/5"_s}};
    const Rendered rendered = renderCommonMark(Clipboard::plainListRepresentation(items, PasteFormat::markdown));
    QCOMPARE(rendered.hrefs, (QStringList{items.at(0).url, items.at(1).url, items.at(2).url}));
    QCOMPARE(rendered.outside, QStringList());
}

void TestFormats::serverTextInEveryFormat_data()
{
    QTest::addColumn<QString>("summary");
    QTest::newRow("bold tags") << u"Fix <b>login</b> now"_s;
    QTest::newRow("italic tags") << u"Fix <i>login</i> now"_s;
    QTest::newRow("ampersand") << u"Tom & Jerry &amp; &#42;"_s;
    QTest::newRow("an HTML tag") << u"Fix <tag> and <script>alert(1)</script>"_s;
    // WORKAROUND: unrtf 0.21 drops the word right after a \u escape (LibreOffice reads it), so spaces stand
    // beside the replacement characters here.
    QTest::newRow("marker characters") << u"Fix \uE002 login \uE003 now"_s;
}

// A summary is text in every format: its tags are never formatting, its entities never characters.
void TestFormats::serverTextInEveryFormat()
{
    QFETCH(QString, summary);
    const QString url = u"https://acme.atlassian.net/browse/ABC-1"_s;
    const QString display =
        Enrichment::renderTemplate(m_platform->settings(), Settings::defaultDisplayTemplate, u"ABC-1"_s, u"Bug"_s,
                                   summary, std::nullopt, false, std::nullopt, std::nullopt);
    QString shown = u"ABC-1 - BUG - "_s + summary;
    for (const QChar marker :
         {Enrichment::italicOpen, Enrichment::italicClose, Enrichment::boldOpen, Enrichment::boldClose})
        shown.replace(marker, QChar::ReplacementCharacter);
    QCOMPARE(display, shown);

    QCOMPARE(Clipboard::plainRepresentation(display, url, PasteFormat::plainText), shown + u" ("_s + url + u')');
    Clipboard::write(*m_platform->pasteboard, display, url, PasteFormat::richLink);
    const PasteboardItem item = m_platform->pasteboard->contents().value(0);
    QCOMPARE(flavourText(item, PasteboardType::string), shown + u" ("_s + url + u')');
    QCOMPARE(flavourText(item, PasteboardType::html),
             u"<a href=\""_s + url + u"\">"_s + HTML::escape(shown) + u"</a>"_s);
    QTextDocument html;
    html.setHtml(flavourText(item, PasteboardType::html));
    QCOMPARE(html.toPlainText(), shown);
    QCOMPARE(describeRuns(runsOfHtml(flavourText(item, PasteboardType::html))), u"()"_s + shown);

    const QByteArray rtf = item.dataForType(PasteboardType::rtf).value_or(QByteArray());
    QVERIFY(rtf.contains("{\\fldrslt{\\ul\\cf1 " + RtfWriter::escapeText(shown) + "}}"));
    if (!QStandardPaths::findExecutable(u"unrtf"_s).isEmpty()) {
        QString text = QString::fromLatin1(rtf);
        static const QRegularExpression instruction(uR"re(\{\\\*\\fldinst\{HYPERLINK "[^"]*"\}\})re"_s);
        text.remove(instruction);
        QCOMPARE(describeRuns(runsOfHtml(unrtfHtml(text.toLatin1()))).trimmed(), u"()"_s + shown);
    }

    if (QStandardPaths::findExecutable(u"cmark"_s).isEmpty())
        QSKIP("cmark is not installed; the Markdown cannot be rendered (Debian package cmark)");
    const Rendered markdown = renderCommonMark(Clipboard::plainRepresentation(display, url, PasteFormat::markdown));
    QCOMPARE(markdown.hrefs, QStringList{url});
    QCOMPARE(markdown.runs, u"()"_s + shown);
    QCOMPARE(markdown.outside, QStringList());
}

QTEST_MAIN(TestFormats)
#include "tst_formats.moc"
