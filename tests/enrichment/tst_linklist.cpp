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

QTEST_GUILESS_MAIN(TestLinkList)
#include "tst_linklist.moc"
