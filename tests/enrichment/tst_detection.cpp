// SPDX-License-Identifier: GPL-3.0-or-later
// What detection finds in the clipboard's plain-text and HTML flavours, and in which order.
#include "core/Settings.h"
#include "enrichment/Detection.h"
#include "enrichment/LinkScanner.h"
#include "tests/support/DetectionOracle.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/SiteDetection.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
const QString site = u"https://acme.atlassian.net"_s;
const QString jiraLink = u"https://acme.atlassian.net/browse/ABC-1"_s;
const QString pageLink = u"https://acme.atlassian.net/wiki/spaces/ENG/pages/12345/Design"_s;
const QString crmBase = u"https://crm.example.com/accounts/"_s;
const QString id24 = u"0123456789abcdef01234567"_s;

using DetectionOracle::describe;
using DetectionOracle::detectByRecognisers;

// \s is Unicode-aware, as in the engines these patterns come from: a link in text copied from a web page
// ends at a no-break space.
constexpr auto patternOptions = QRegularExpression::UseUnicodePropertiesOption;

// QRegularExpression checks the whole subject for valid UTF-16 before every match, which on a clipboard of
// several megabytes costs more than the scan. A lone surrogate is replaced once here instead (it stands for
// no character anyway), so the scans may skip that check. The text is shared, not copied, when it is valid.
QString withValidSurrogates(const QString& text)
{
    QString out = text;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

void appendMatches(QStringList& out, const QRegularExpression& re, const QString& text, int group)
{
    if (!re.isValid())
        return;
    const QString subject = withValidSurrogates(text);
    QRegularExpressionMatchIterator it = re.globalMatch(subject, 0, QRegularExpression::NormalMatch,
                                                        QRegularExpression::DontCheckSubjectStringMatchOption);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (group > match.lastCapturedIndex() || !match.hasCaptured(group))
            continue;
        out.append(match.captured(group));
    }
}

// The strings captured by group in every match of pattern in text, in order: the patterns the scanners stand
// in for, as the reference they are held against.
QStringList patternMatches(const QString& pattern, const QString& text, int group)
{
    QStringList out;
    appendMatches(out, QRegularExpression(pattern, patternOptions), text, group);
    return out;
}
} // namespace

class TestDetection final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void candidates_data();
    void candidates();
    void detect_data();
    void detect();
    void imageOnlyClipboard();
    void loneSurrogateInHtml();
    void scanMatches_data();
    void scanMatches();
    void scannersAgreeWithPatterns_data();
    void scannersAgreeWithPatterns();
    void detectionAgreesWithRecognisers_data();
    void detectionAgreesWithRecognisers();

private:
    // Puts what another program copied on the memory pasteboard; a null string leaves the flavour out.
    void copy(const QString& plain, const QString& html, const QString& extraType = {});

    std::optional<FakePlatform> m_platform;
};

void TestDetection::init()
{
    m_platform.emplace();
}

void TestDetection::copy(const QString& plain, const QString& html, const QString& extraType)
{
    PasteboardItem item;
    if (!extraType.isEmpty())
        item.setData(QByteArrayLiteral("\x89PNG"), extraType);
    if (!plain.isNull())
        item.setData(plain.toUtf8(), PasteboardType::string);
    if (!html.isNull())
        item.setData(html.toUtf8(), PasteboardType::html);
    m_platform->pasteboard->simulateExternalCopy({item});
}

void TestDetection::candidates_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("plain text trimmed, then its links")
        << u"  see https://a.example/x and https://b.example/y) \n"_s << QString()
        << QStringList{u"see https://a.example/x and https://b.example/y)"_s, u"https://a.example/x"_s,
                       u"https://b.example/y"_s};
    QTest::newRow("link ends before ] and >, quotes and whitespace")
        << u"[https://a.example/1] <https://a.example/2> \"https://a.example/3\" 'https://a.example/4'\thttps://a.example/5\u00A0x"_s
        << QString()
        << QStringList{
               u"[https://a.example/1] <https://a.example/2> \"https://a.example/3\" 'https://a.example/4'\thttps://a.example/5\u00A0x"_s,
               u"https://a.example/1"_s,
               u"https://a.example/2"_s,
               u"https://a.example/3"_s,
               u"https://a.example/4"_s,
               u"https://a.example/5"_s};
    QTest::newRow("scheme in capitals") << u"HTTPS://a.example/x http://b.example/y"_s << QString()
                                        << QStringList{u"HTTPS://a.example/x http://b.example/y"_s,
                                                       u"HTTPS://a.example/x"_s, u"http://b.example/y"_s};
    QTest::newRow("html: hrefs first, then links in the source, repeats dropped")
        << QString()
        << u"<a href=\"https://a.example/x\">A</a> <a href='https://b.example/y'>B</a> https://c.example/z"_s
        << QStringList{u"https://a.example/x"_s, u"https://b.example/y"_s, u"https://c.example/z"_s};
    QTest::newRow("href that is no URL") << QString() << u"<a href=\"/relative/path\">x</a>"_s
                                         << QStringList{u"/relative/path"_s};
    QTest::newRow("plain before html") << u"Design doc"_s << u"<a href=\"https://a.example/x\">Design doc</a>"_s
                                       << QStringList{u"Design doc"_s, u"https://a.example/x"_s};
    QTest::newRow("the plain text itself repeated by its link")
        << u"https://a.example/x"_s << u"<a href=\"https://a.example/x\">x</a>"_s
        << QStringList{u"https://a.example/x"_s};
    QTest::newRow("blank plain text") << u" \n\t "_s << QString() << QStringList{};
    QTest::newRow("empty plain text") << u""_s << QString() << QStringList{};
    QTest::newRow("empty plain text, link in the HTML")
        << u""_s << u"<a href=\"https://a.example/x\">x</a>"_s << QStringList{u"https://a.example/x"_s};
    QTest::newRow("nothing copied") << QString() << QString() << QStringList{};
}

void TestDetection::candidates()
{
    QFETCH(QString, plain);
    QFETCH(QString, html);
    QFETCH(QStringList, expected);
    copy(plain, html);
    QCOMPARE(DetectionOracle::clipboardURLCandidates(*m_platform->pasteboard), expected);
}

void TestDetection::detect_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("baseURL");
    QTest::addColumn<QString>("accountBase");
    QTest::addColumn<QString>("expected");

    const QString jira = u"jira ABC-1 "_s + jiraLink + u" -"_s;
    const QString page = u"confluence 12345 ENG Page "_s + pageLink;
    const QString account = u"account "_s + id24 + u' ' + crmBase + id24;

    QTest::newRow("Jira link as plain text")
        << u"\n "_s + jiraLink + u" \n"_s << QString() << site << QString() << jira;
    QTest::newRow("Jira link in a sentence, up to the parenthesis")
        << u"Broken again (see "_s + jiraLink + u"), please look"_s << QString() << site << QString() << jira;
    QTest::newRow("Jira comment link") << jiraLink + u"?focusedCommentId=4242&page=x"_s << QString() << site
                                       << QString() << u"jira ABC-1 "_s + jiraLink + u"?focusedCommentId=4242 4242"_s;
    QTest::newRow("rich text whose link is only in the href")
        << u"ABC-1 Login fails"_s << u"<a href=\""_s + jiraLink + u"\">ABC-1 Login fails</a>"_s << site << QString()
        << jira;
    QTest::newRow("Confluence page") << pageLink << QString() << site << QString() << page;
    QTest::newRow("Confluence blog post in html")
        << QString() << u"<a href='https://acme.atlassian.net/wiki/spaces/ENG/blog/2024/01/15/777/Post'>Post</a>"_s
        << site << QString()
        << u"confluence 777 ENG Blog https://acme.atlassian.net/wiki/spaces/ENG/blog/2024/01/15/777/Post"_s;
    QTest::newRow("earlier candidate wins: Confluence in the plain text, Jira in the html")
        << pageLink << u"<a href=\""_s + jiraLink + u"\">x</a>"_s << site << QString() << page;
    QTest::newRow("Confluence link before a Jira link in one text")
        << u"see "_s + pageLink + u" and "_s + jiraLink << QString() << site << QString() << page;
    QTest::newRow("on one candidate Jira is tried first")
        << jiraLink + u"?from=/wiki/spaces/ENG/pages/5"_s << QString() << site << QString() << jira;
    QTest::newRow("ID link loses to a Jira link anywhere")
        << crmBase + id24 << u"<a href=\""_s + jiraLink + u"\">x</a>"_s << site << crmBase << jira;
    QTest::newRow("bare id") << u"  0123456789ABCDEF01234567\n"_s << QString() << site << crmBase << account;
    QTest::newRow("ID link under a base set without slash") << u"open "_s + crmBase + id24 + u"/edit"_s << QString()
                                                            << site << u"https://crm.example.com/accounts"_s << account;
    QTest::newRow("first ID candidate wins")
        << crmBase + id24 + u" "_s + crmBase + u"ffffffffffffffffffffffff"_s << QString() << site << crmBase << account;
    QTest::newRow("ID links off: bare id ignored") << id24 << QString() << site << QString() << u"none"_s;
    QTest::newRow("ID links off: blank base") << id24 << QString() << site << u"   "_s << u"none"_s;
    QTest::newRow("ID links off: base without scheme")
        << id24 << QString() << site << u"crm.example.com/a"_s << u"none"_s;
    QTest::newRow("empty site: no Jira link, ID links still work")
        << id24 << u"<a href=\""_s + jiraLink + u"\">x</a>"_s << QString() << crmBase << account;
    QTest::newRow("site without scheme") << jiraLink << QString() << u"acme.atlassian.net"_s << QString() << u"none"_s;
    QTest::newRow("link on another site")
        << u"https://other.atlassian.net/browse/ABC-1"_s << QString() << site << crmBase << u"none"_s;
    QTest::newRow("nothing recognisable") << u"just some words"_s << u"<b>words</b>"_s << site << crmBase << u"none"_s;

    QTest::newRow("board link with the issue open, in a sentence")
        << u"Look at (https://acme.atlassian.net/jira/software/c/projects/ABC/boards/3?selectedIssue=ABC-1) first"_s
        << QString() << site << QString() << jira;
    QTest::newRow("portal request only in the href")
        << u"My request"_s << u"<a href=\"https://acme.atlassian.net/servicedesk/customer/portal/2/ABC-1\">x</a>"_s
        << site << QString() << jira;
    QTest::newRow("short link as plain text")
        << u"https://acme.atlassian.net/wiki/x/LIQHD"_s << QString() << site << QString()
        << u"confluence 201819180  Page https://acme.atlassian.net/wiki/pages/viewpage.action?pageId=201819180"_s;
    QTest::newRow("ID link loses to a selected issue in the html")
        << crmBase + id24 << u"<a href='https://acme.atlassian.net/issues/?selectedIssue=ABC-1'>x</a>"_s << site
        << crmBase << jira;
}

void TestDetection::detect()
{
    QFETCH(QString, plain);
    QFETCH(QString, html);
    QFETCH(QString, baseURL);
    QFETCH(QString, accountBase);
    QFETCH(QString, expected);
    m_platform->settings().setAccountBaseURL(accountBase);
    copy(plain, html);
    QCOMPARE(describe(detectOnSite(*m_platform->pasteboard, baseURL, m_platform->settings().accountBaseURL())),
             expected);
}

void TestDetection::imageOnlyClipboard()
{
    m_platform->settings().setAccountBaseURL(crmBase);
    copy(QString(), QString(), u"image/png"_s);
    QCOMPARE(DetectionOracle::clipboardURLCandidates(*m_platform->pasteboard), QStringList{});
    QCOMPARE(describe(detectOnSite(*m_platform->pasteboard, site, m_platform->settings().accountBaseURL())), u"none"_s);
}

void TestDetection::loneSurrogateInHtml()
{
    // A broken UTF-16 character must not stop the scan.
    const QString html = u"<p>"_s + QChar(0xD800) + u" <a href=\""_s + jiraLink + u"\">x</a>"_s + QChar(0xDC00);
    QStringList hrefs;
    LinkScanner::appendHrefs(hrefs, html);
    QCOMPARE(hrefs, QStringList{jiraLink});
    copy(QString(), html);
    QVERIFY(describe(detectOnSite(*m_platform->pasteboard, site, QString())).startsWith(u"jira ABC-1 "_s));
}

void TestDetection::scanMatches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("whole matches in order")
        << u"[0-9]+"_s << u"a1b22c333"_s << 0 << QStringList{u"1"_s, u"22"_s, u"333"_s};
    QTest::newRow("a group") << u"k=([a-z]+)"_s << u"k=ab k=cd"_s << 1 << QStringList{u"ab"_s, u"cd"_s};
    QTest::newRow("group that did not take part is skipped") << u"x(a)?y"_s << u"xay xy"_s << 1 << QStringList{u"a"_s};
    QTest::newRow("group beyond the pattern") << u"x(a)"_s << u"xa"_s << 2 << QStringList{};
    QTest::newRow("pattern that does not compile") << u"(unclosed"_s << u"(unclosed"_s << 0 << QStringList{};
}

void TestDetection::scanMatches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(int, group);
    QFETCH(QStringList, expected);
    QCOMPARE(patternMatches(pattern, text, group), expected);
}

void TestDetection::scannersAgreeWithPatterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain link") << u"see https://a.example/x?y=1 now"_s;
    QTest::newRow("http and https") << u"http://a.b https://c.d"_s;
    QTest::newRow("scheme with nothing after it") << u"https:// http://\"x https://ok"_s;
    QTest::newRow("stops at each terminator")
        << u"https://a\"b https://c'd https://e<f https://g>h https://i)j https://k]l https://m n"_s;
    QTest::newRow("unicode space ends a link") << u"https://a.example/x\u00a0tail https://b\u2003c"_s;
    QTest::newRow("scheme in any case") << u"HTTPS://a.example Https://b.example hTtP://c.example"_s;
    QTest::newRow("scheme inside a word") << u"xhttps://a.example httpss://b.example"_s;
    QTest::newRow("another scheme or a word glued before")
        << u"git+https://a view-source:https://b javascript:alert(1)//https://c \u00e9https://d 1http://e_https://f"_s;
    QTest::newRow("marks that set a link apart")
        << u"(https://a) [https://b] {https://c} |https://d| *https://e* `https://f` ,https://g;https://h"_s;
    QTest::newRow("nested scheme") << u"https://https://a.example"_s;
    QTest::newRow("hrefs with both quotes") << u"<a href=\"https://a/1\">x</a><a href='https://b/2'>y</a>"_s;
    QTest::newRow("empty and unterminated hrefs") << u"href=\"\" href=' href=x href=\"https://c/3"_s;
    QTest::newRow("a value holds the other quote") << u"href=\"https://d/4' more\" href='https://e/\"5'"_s;
    QTest::newRow("href value without scheme") << u"<a href=\"/relative/path\">r</a>"_s;
    QTest::newRow("repeated href prefix") << u"href=href=\"https://e/5\""_s;
    QTest::newRow("non-Latin text around links") << u"\u65e5\u672c https://f/\u00e9 \U0001F517https://g/h"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("scheme letters before the colon only")
        << u"p://a ttp://b s://c ahttps://d hhttp://e https:https://f http:/g https:/ /h"_s;
    QTest::newRow("colon far from the last match")
        << QString(40, u'x') + u" https://a "_s + QString(100, u'y') + u"http://b"_s;
    QTest::newRow("links back to back") << u"https://a\"https://b'https://c)https://d]http://e"_s;
    QTest::newRow("terminator at every place in a group of four")
        << u"https://abcd) https://abcde) https://abcdef) https://abcdefg) https://abcdefgh)"_s;
    QTest::newRow("every safe ASCII character and the ones around them")
        << u"https://^_`abcxyz{|}~\u007f/AZ09.:?=&%#@!$*+,;\\[x] https://q\\]r"_s;
    QTest::newRow("non-ASCII inside a link") << u"https://a\u00e9bcd\u4e2d\U0001F517efgh\u2003ij https://k\u0085l"_s;
    QTest::newRow("href forms the pattern still matches") << u"xhref='a' hrefhref=\"b\" href=href='c'"_s;
    QTest::newRow("href forms it does not") << u"href ='a' HREF='b' href= 'c' hre='d' href"_s;
    QTest::newRow("href values with wide and quote-like characters")
        << u"href='\u00e9\U0001F517\uffff\u2019x' href=\"abcdefgh\\\"' href='abc\"d'"_s;
    QTest::newRow("equals signs far apart")
        << QString(50, u'=') + u"href='a'"_s + QString(200, u'z') + u"=href=\"b\""_s;
}

void TestDetection::scannersAgreeWithPatterns()
{
    // Candidate collection uses hand-written scanners for speed; they must find exactly what the patterns do.
    QFETCH(QString, text);
    QStringList urls;
    LinkScanner::appendURLs(urls, text);
    QCOMPARE(urls,
             patternMatches(u"(?<![^\\s\"'<>()\\[\\]{}|,;*`])[hH][tT][tT][pP][sS]?://[^\\s\"'<>)\\]]+"_s, text, 0));
    QStringList hrefs;
    LinkScanner::appendHrefs(hrefs, text);
    QCOMPARE(hrefs, patternMatches(u"href=([\"'])((?:(?!\\1)[\\s\\S])+)\\1"_s, text, 2));
}

void TestDetection::detectionAgreesWithRecognisers_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("kind");

    // Detection tries a candidate only when its trimmed text passes the test each recogniser makes first.
    // These are the candidates where such a test could go wrong: white space around, letter case, the
    // segment in odd places, long texts, ids of nearly the right length.
    const QString longTail = QString(600, u'a');
    // A link found inside such a text stops at the parenthesis, so only the whole trimmed text carries the
    // comment id or the full page address.
    const QString commentAfterParenthesis = jiraLink + u"?a=(b)&focusedCommentId=42"_s;
    QTest::newRow("href with white space around a Jira link")
        << u"x"_s << u"<a href=\" \n"_s + commentAfterParenthesis + u"\u00a0\">x</a>"_s << u"jira"_s;
    QTest::newRow("plain text with Unicode spaces around a Jira link")
        << u"\u2003\u00a0"_s + commentAfterParenthesis + u"\u3000"_s << QString() << u"jira"_s;
    QTest::newRow("plain text with white space around a page link")
        << u"\n "_s + pageLink + u"(draft)\t"_s << QString() << u"confluence"_s;
    QTest::newRow("scheme in capitals") << u"HTTPS://acme.atlassian.net/browse/ABC-1"_s << QString() << u"jira"_s;
    QTest::newRow("segment in capitals") << u"https://acme.atlassian.net/BROWSE/ABC-1"_s << QString() << u"none"_s;
    QTest::newRow("host in capitals") << u"https://ACME.atlassian.net/browse/abc-1"_s << QString() << u"jira"_s;
    QTest::newRow("segment right after the scheme")
        << u"http://browse/ABC-1 https:///browse/ABC-2"_s << QString() << u"none"_s;
    QTest::newRow("doubled slash before the segment")
        << u"https://acme.atlassian.net//browse/ABC-1"_s << QString() << u"none"_s;
    QTest::newRow("Jira link of more than 500 characters")
        << u"https://acme.atlassian.net/browse/ABC-1?x="_s + longTail << QString() << u"jira"_s;
    QTest::newRow("long text with the page segment at its very end")
        << longTail + u" https://acme.atlassian.net/wiki/spaces/ENG/pages/5"_s << QString() << u"confluence"_s;
    QTest::newRow("page link in an href with white space around")
        << QString() << u"<a href=' https://acme.atlassian.net/wiki/spaces/ENG/pages/5 '>p</a>"_s << u"confluence"_s;
    QTest::newRow("relative page link") << QString() << u"<a href='/wiki/spaces/ENG/pages/5'>p</a>"_s << u"none"_s;
    QTest::newRow("page segment in capitals")
        << u"https://acme.atlassian.net/wiki/Spaces/ENG/pages/5"_s << QString() << u"none"_s;
    QTest::newRow("page and Jira link in one href") << QString()
                                                    << u"<a href='https://acme.atlassian.net/wiki/spaces/E/pages/5"
                                                       "?from=/browse/ABC-1'>p</a>"_s
                                                    << u"confluence"_s;
    QTest::newRow("page segments only at the start of the path")
        << u"https://acme.atlassian.net/browse/x/wiki/spaces/ENG/pages/5"_s << QString() << u"none"_s;
    QTest::newRow("Jira link repeated after a foreign one")
        << u"https://other.example/browse/ABC-1 https://other.example/browse/ABC-1"_s
        << u"<a href='"_s + jiraLink + u"'>x</a>"_s << u"jira"_s;
    QTest::newRow("id with Unicode spaces around") << u"\u00a0"_s + id24 + u"\u2003"_s << QString() << u"account"_s;
    QTest::newRow("id in an href with white space around")
        << QString() << u"<a href=' "_s + id24 + u"\n'>x</a>"_s << u"account"_s;
    QTest::newRow("24 units that are 23 digits and a combining mark")
        << id24.left(23) + u"\u0301"_s << QString() << u"none"_s;
    QTest::newRow("23 and 25 digits") << id24.left(23) + u" "_s + id24 + u"f"_s << QString() << u"none"_s;
    QTest::newRow("base inside a sentence") << u"see "_s + crmBase + id24 + u" now"_s << QString() << u"account"_s;
    QTest::newRow("base in other letter case")
        << u"HTTPS://CRM.EXAMPLE.COM/accounts/"_s + id24 + u"0"_s << QString() << u"none"_s;
    QTest::newRow("base of more than 500 characters of text")
        << longTail + u" "_s + crmBase + id24 << QString() << u"account"_s;
    QTest::newRow("Jira link only in the plain text's whole")
        << u"\t"_s + jiraLink + u"\n"_s << u"<a href='"_s + jiraLink + u"'>"_s << u"jira"_s;
    QTest::newRow("blank clipboard") << u" \n "_s << u" "_s << u"none"_s;
    QTest::newRow("selected issue far into a long link")
        << u"https://acme.atlassian.net/jira/boards/3?x="_s + longTail + u"&selectedIssue=ABC-1"_s << QString()
        << u"jira"_s;
    QTest::newRow("selected issue right after the host")
        << u"https://acme.atlassian.net/?selectedIssue=ABC-1"_s << QString() << u"jira"_s;
    QTest::newRow("selected issue at the very start of a text") << u"selectedIssue=ABC-1"_s << QString() << u"none"_s;
    QTest::newRow("service desk segment at the end of a long text")
        << longTail + u" https://acme.atlassian.net/servicedesk/customer/portal/1/ABC-1"_s << QString() << u"jira"_s;
    QTest::newRow("short link in an href with white space around")
        << QString() << u"<a href=' https://acme.atlassian.net/wiki/x/LIQHD '>p</a>"_s << u"confluence"_s;
    QTest::newRow("view action among foreign links")
        << u"https://example.com/wiki/pages/viewpage.action?pageId=1 "
           "https://acme.atlassian.net/wiki/pages/viewpage.action?pageId=2"_s
        << QString() << u"confluence"_s;
    QTest::newRow("other-host links, then a Jira link in the HTML")
        << u"https://a.example/browse/ABC-1 https://b.example/wiki/spaces/E/pages/5 "
           "https://acme.atlassian.net.example/browse/ABC-1"_s
        << u"<a href='"_s + jiraLink + u"'>x</a>"_s << u"jira"_s;
    QTest::newRow("user information and port in the host part")
        << u"https://x@acme.atlassian.net/browse/ABC-1 https://acme.atlassian.net:1/wiki/spaces/E/pages/5"_s
        << QString() << u"none"_s;
    QTest::newRow("page id of 21 digits, then one of 20")
        << u"https://acme.atlassian.net/wiki/spaces/E/pages/123456789012345678901 "
           "https://acme.atlassian.net/wiki/spaces/E/pages/12345678901234567890"_s
        << QString() << u"confluence"_s;
    QTest::newRow("id after the base, then a combining mark after the next digit")
        << crmBase + id24 + u"a\u0301"_s << QString() << u"account"_s;
}

void TestDetection::detectionAgreesWithRecognisers()
{
    QFETCH(QString, plain);
    QFETCH(QString, html);
    QFETCH(QString, kind);
    m_platform->settings().setAccountBaseURL(crmBase);
    copy(plain, html);
    const QString expected =
        describe(detectByRecognisers(*m_platform->pasteboard, site, m_platform->settings().accountBaseURL()));
    QCOMPARE(describe(detectOnSite(*m_platform->pasteboard, site, m_platform->settings().accountBaseURL())), expected);
    QCOMPARE(expected.section(u' ', 0, 0), kind);
}

QTEST_GUILESS_MAIN(TestDetection)
#include "tst_detection.moc"
