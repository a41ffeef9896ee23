// SPDX-License-Identifier: GPL-3.0-or-later
// Which copied texts are lists of links, and what a list holds.
#include "enrichment/LinkList.h"
#include "tests/support/FakePlatform.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
const QString site = u"https://acme.atlassian.net"_s;
const QString other = u"https://beta.atlassian.net"_s;

QString issue(int n)
{
    return site + u"/browse/ABC-"_s + QString::number(n);
}

// "site:kind:id" per link, joined by " | ", then "+N" when N were left out; "none" when it is no list.
QString describe(const std::optional<Enrichment::LinkList>& list)
{
    if (!list)
        return u"none"_s;
    QStringList parts;
    for (const Enrichment::ListedLink& link : list->links) {
        const QString where = QString::number(link.site) + u':';
        if (const auto* jira = std::get_if<JiraRef>(&link.ref))
            parts.append(where + u"jira:"_s + jira->url.section(u'/', 3));
        else
            parts.append(where + u"page:"_s + std::get<ConfluenceRef>(link.ref).pageId);
    }
    QString out = parts.join(u" | "_s);
    if (list->leftOut > 0)
        out += u" +"_s + QString::number(list->leftOut);
    return out;
}
} // namespace

class TestLinkList final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void split_data();
    void split();
    void cap();
    void fromHtml_data();
    void fromHtml();
    void htmlCap();

private:
    std::optional<FakePlatform> m_platform;
};

void TestLinkList::init()
{
    m_platform.emplace();
}

void TestLinkList::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString page = site + u"/wiki/spaces/ENG/pages/12345/Design"_s;
    const QString shortLink = site + u"/wiki/x/LIQHD"_s;
    QTest::newRow("one per line, blank lines and spaces around")
        << u"\n  "_s + issue(1) + u"\r\n\n"_s + issue(2) + u"  \n\t"_s + page + u"\n"_s
        << u"0:jira:browse/ABC-1 | 0:jira:browse/ABC-2 | 0:page:12345"_s;
    QTest::newRow("commas") << issue(1) + u","_s + issue(2) + u", "_s + issue(3)
                            << u"0:jira:browse/ABC-1 | 0:jira:browse/ABC-2 | 0:jira:browse/ABC-3"_s;
    QTest::newRow("semicolons and spaces") << issue(3) + u" ; "_s + shortLink + u" "_s + issue(1)
                                           << u"0:jira:browse/ABC-3 | 0:page:201819180 | 0:jira:browse/ABC-1"_s;
    QTest::newRow("the forms of today and the new ones")
        << site + u"/jira/software/c/projects/ABC/boards/1?selectedIssue=ABC-5\n"_s + site +
               u"/servicedesk/customer/portal/2/ABC-6?focusedCommentId=9"_s
        << u"0:jira:browse/ABC-5 | 0:jira:browse/ABC-6?focusedCommentId=9"_s;
    QTest::newRow("duplicates once, in the order first copied")
        << issue(2) + u"\n"_s + issue(1) + u"\n"_s + issue(2) + u"\n"_s + site + u"/browse/abc-1"_s
        << u"0:jira:browse/ABC-2 | 0:jira:browse/ABC-1"_s;
    QTest::newRow("the same issue in two forms is one link")
        << issue(1) + u" "_s + site + u"/jira/software/projects/ABC/issues/ABC-1"_s << u"0:jira:browse/ABC-1"_s;
    QTest::newRow("the same page in two forms is one link")
        << site + u"/wiki/spaces/ENG/pages/201819180/Title "_s + shortLink << u"0:page:201819180"_s;
    QTest::newRow("two comments of one issue are two links")
        << issue(1) + u"?focusedCommentId=1 "_s + issue(1) + u"?focusedCommentId=2"_s
        << u"0:jira:browse/ABC-1?focusedCommentId=1 | 0:jira:browse/ABC-1?focusedCommentId=2"_s;
    QTest::newRow("links of two sites") << issue(1) + u"\n"_s + other + u"/browse/XYZ-9"_s
                                        << u"0:jira:browse/ABC-1 | 1:jira:browse/XYZ-9"_s;

    // Anything else in the text: no list, the usual rule reads it.
    QTest::newRow("one link") << issue(1) << u"none"_s;
    QTest::newRow("one link with separators around") << u" ,\n"_s + issue(1) + u";\n"_s << u"none"_s;
    QTest::newRow("a word among the links") << issue(1) + u"\nand\n"_s + issue(2) << u"none"_s;
    QTest::newRow("a bullet before each link") << u"- "_s + issue(1) + u"\n- "_s + issue(2) << u"none"_s;
    QTest::newRow("a link of another site") << issue(1) + u" https://gamma.atlassian.net/browse/ABC-2"_s << u"none"_s;
    QTest::newRow("a link of no tracker") << issue(1) + u" https://example.com/x"_s << u"none"_s;
    QTest::newRow("an id among the links") << issue(1) + u" 0123456789abcdef01234567"_s << u"none"_s;
    QTest::newRow("a link with a full stop after it") << issue(1) + u" "_s + issue(2) + u"."_s << u"none"_s;
    QTest::newRow("a sentence") << u"Fixed by "_s + issue(1) + u" and "_s + issue(2) << u"none"_s;
    QTest::newRow("separators only") << u" ,;\n "_s << u"none"_s;
    QTest::newRow("empty") << QString() << u"none"_s;
}

void TestLinkList::split()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(describe(Enrichment::linkList(text, {site, other})), expected);
}

void TestLinkList::cap()
{
    QStringList lines;
    for (int n = 1; n <= 30; ++n)
        lines.append(issue(n));
    lines.insert(5, issue(1)); // a duplicate takes no place of its own
    const std::optional<Enrichment::LinkList> list = Enrichment::linkList(lines.join(u'\n'), {site});
    QVERIFY(list);
    QCOMPARE(list->links.size(), Enrichment::maxListLinks);
    QCOMPARE(std::get<JiraRef>(list->links.front().ref).key, u"ABC-1"_s);
    QCOMPARE(std::get<JiraRef>(list->links.back().ref).key, u"ABC-25"_s);
    QCOMPARE(list->leftOut, 5);
}

void TestLinkList::fromHtml_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    const auto a = [](const QString& url, const QString& label) {
        return u"<a href=\""_s + url + u"\">"_s + label + u"</a>"_s;
    };
    // What a browser or an office suite offers for a selection of three links.
    QTest::newRow("a page selection, in document order")
        << u"<html><body><ul><li>"_s + a(issue(3), u"Third"_s) + u"</li><li>"_s +
               a(site + u"/wiki/spaces/ENG/pages/12345/Design"_s, u"Design"_s) + u"</li><li>"_s +
               a(issue(1), u"First"_s) + u"</li></ul></body></html>"_s
        << u"0:jira:browse/ABC-3 | 0:page:12345 | 0:jira:browse/ABC-1"_s;
    QTest::newRow("other hosts and relative hrefs left out, repeats once")
        << a(u"https://example.com/x"_s, u"x"_s) + a(u"/browse/ABC-9"_s, u"rel"_s) + a(issue(1), u"1"_s) +
               a(site + u"/browse/abc-1"_s, u"again"_s) + a(other + u"/browse/XYZ-2"_s, u"2"_s)
        << u"0:jira:browse/ABC-1 | 1:jira:browse/XYZ-2"_s;
    QTest::newRow("hrefs read as a browser reads them")
        << u"<a href='"_s + site + u"/jira/software/c/projects/ABC/boards/1?a=1&amp;selectedIssue=ABC-5'>b</a>"_s +
               a(site + u"/browse/ABC-\n7"_s, u"7"_s)
        << u"0:jira:browse/ABC-5 | 0:jira:browse/ABC-7"_s;
    QTest::newRow("an href with a reference this reader does not know is left out")
        << a(issue(1), u"1"_s) + a(site + u"/browse/ABC-2&unknown;"_s, u"2"_s) << u"0:jira:browse/ABC-1"_s;
    QTest::newRow("a link in the text is no href")
        << u"<p>"_s + issue(1) + u" and "_s + issue(2) + u"</p>"_s << QString();
}

void TestLinkList::fromHtml()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    const Enrichment::LinkList list = Enrichment::hrefLinkList(html, {site, other});
    QCOMPARE(list.links.isEmpty() ? QString() : describe(list), expected);
}

void TestLinkList::htmlCap()
{
    QString html;
    for (int n = 1; n <= 30; ++n)
        html += u"<a href=\""_s + issue(n) + u"\">x</a>"_s;
    const Enrichment::LinkList list = Enrichment::hrefLinkList(html, {site});
    QCOMPARE(list.links.size(), Enrichment::maxListLinks);
    QCOMPARE(std::get<JiraRef>(list.links.back().ref).key, u"ABC-25"_s);
    QCOMPARE(list.leftOut, 5);
    // The plain text's count of links decides whether the HTML's list is the one used.
    QCOMPARE(Enrichment::linkCount(u"Login fails"_s, {site}), 0);
    QCOMPARE(Enrichment::linkCount(issue(1), {site}), 1);
    QCOMPARE(Enrichment::linkCount(u"see "_s + issue(1) + u" and "_s + issue(2) + u" or "_s + issue(1), {site}), 2);
}

QTEST_GUILESS_MAIN(TestLinkList)
#include "tst_linklist.moc"
