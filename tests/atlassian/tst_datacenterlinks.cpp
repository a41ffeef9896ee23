// SPDX-License-Identifier: GPL-3.0-or-later
// Which copied texts are links of a Data Center site (on its context path), and the link written for each.
#include "atlassian/LinkForms.h"
#include "atlassian/SiteHost.h"
#include "core/SiteKind.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
const QString tools = u"https://tools.example.com/jira"_s;
const QString wiki = u"https://wiki.example.com"_s;

QString describe(const std::optional<LinkForms::Recognised>& found)
{
    if (!found)
        return u"none"_s;
    if (const auto* issue = std::get_if<JiraRef>(&*found))
        return u"issue "_s + issue->key + u' ' + issue->url + u' ' + issue->commentId.value_or(u"-"_s);
    const auto& page = std::get<ConfluenceRef>(*found);
    return u"page "_s + (page.pageId.isEmpty() ? u"-"_s : page.pageId) + u' ' +
           (page.spaceKey.isEmpty() ? u"-"_s : page.spaceKey) + u' ' + page.typeLabel() + u" ["_s + page.title +
           u"] "_s + page.url;
}
} // namespace

class TestDataCenterLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void siteKinds_data();
    void siteKinds();
    void contextPath_data();
    void contextPath();
    void forms_data();
    void forms();
    void writtenLinksReadBack_data();
    void writtenLinksReadBack();
};

void TestDataCenterLinks::siteKinds_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("cloud");
    QTest::newRow("atlassian.net") << u"https://acme.atlassian.net"_s << true;
    QTest::newRow("atlassian.net, typed without scheme") << u"Acme.Atlassian.NET/"_s << true;
    QTest::newRow("jira.com") << u"https://old.jira.com"_s << true;
    QTest::newRow("company host") << u"https://jira.example.com"_s << false;
    QTest::newRow("look-alike host") << u"https://atlassian.net.example.com"_s << false;
    QTest::newRow("look-alike suffix") << u"https://evilatlassian.net"_s << false;
    QTest::newRow("context path") << u"https://tools.example.com/jira"_s << false;
}

void TestDataCenterLinks::siteKinds()
{
    QFETCH(QString, address);
    QFETCH(bool, cloud);
    QCOMPARE(SiteKinds::fromAddress(address) == SiteKind::cloud, cloud);
}

void TestDataCenterLinks::contextPath_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("base");
    QTest::newRow("root") << u"https://jira.example.com/"_s << u"https://jira.example.com"_s;
    QTest::newRow("context path") << u"https://tools.example.com/jira/"_s << u"https://tools.example.com/jira"_s;
    QTest::newRow("two segments, port") << u"https://tools.example.com:8443/a/jira"_s
                                        << u"https://tools.example.com:8443/a/jira"_s;
    QTest::newRow("default port dropped")
        << u"https://tools.example.com:443/wiki"_s << u"https://tools.example.com/wiki"_s;
    QTest::newRow("escape in the path") << u"https://tools.example.com/j%69ra"_s << u"none"_s;
    QTest::newRow("dot segment") << u"https://tools.example.com/a/../jira"_s << u"none"_s;
    QTest::newRow("query") << u"https://tools.example.com/jira?x=1"_s << u"none"_s;
}

void TestDataCenterLinks::contextPath()
{
    QFETCH(QString, configured);
    QFETCH(QString, base);
    const std::optional<SiteHost::Site> site = SiteHost::parse(configured, SiteKind::dataCenter);
    QCOMPARE(site ? site->base() : u"none"_s, base);
    // The same address as a Cloud site keeps no path, as always.
    if (const std::optional<SiteHost::Site> cloud = SiteHost::parse(configured, SiteKind::cloud))
        QCOMPARE(cloud->contextPath, QString());
}

void TestDataCenterLinks::forms_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("expected");

    const QString browse = u"https://tools.example.com/jira/browse/ABC-1"_s;
    QTest::newRow("browse") << u"https://tools.example.com/jira/browse/abc-1"_s << tools
                            << u"issue ABC-1 "_s + browse + u" -"_s;
    QTest::newRow("browse, trailing slash and more path")
        << u"https://TOOLS.example.com/jira/browse/ABC-1/"_s << tools << u"issue ABC-1 "_s + browse + u" -"_s;
    QTest::newRow("project issue view") << u"https://tools.example.com/jira/projects/ABC/issues/ABC-1?filter=all"_s
                                        << tools << u"issue ABC-1 "_s + browse + u" -"_s;
    QTest::newRow("board with the issue open")
        << u"https://tools.example.com/jira/secure/RapidBoard.jspa?rapidView=12&selectedIssue=ABC-1"_s << tools
        << u"issue ABC-1 "_s + browse + u" -"_s;
    QTest::newRow("comment by query")
        << u"https://tools.example.com/jira/browse/ABC-1?focusedCommentId=10200&page=com.atlassian.jira.plugin.system.issuetabpanels%3Acomment-tabpanel#comment-10200"_s
        << tools << u"issue ABC-1 "_s + browse + u"?focusedCommentId=10200#comment-10200 10200"_s;
    QTest::newRow("comment by anchor only")
        << u"https://tools.example.com/jira/browse/ABC-1#comment-10200"_s << tools
        << u"issue ABC-1 "_s + browse + u"?focusedCommentId=10200#comment-10200 10200"_s;
    QTest::newRow("anchor that is no comment id")
        << u"https://tools.example.com/jira/browse/ABC-1#comment-x1"_s << tools << u"issue ABC-1 "_s + browse + u" -"_s;

    QTest::newRow("view action")
        << u"https://wiki.example.com/pages/viewpage.action?pageId=65601"_s << wiki
        << u"page 65601 - Page [] https://wiki.example.com/pages/viewpage.action?pageId=65601"_s;
    QTest::newRow("short link")
        << u"https://wiki.example.com/x/LIQHD"_s << wiki
        << u"page 201819180 - Page [] https://wiki.example.com/pages/viewpage.action?pageId=201819180"_s;
    QTest::newRow("display page")
        << u"https://wiki.example.com/display/ENG/Release+Notes"_s << wiki
        << u"page - ENG Page [Release Notes] https://wiki.example.com/display/ENG/Release+Notes"_s;
    QTest::newRow("display page, escapes kept")
        << u"https://wiki.example.com/display/ENG/Caf%C3%A9+%2B+Bar?src=sidebar"_s << wiki
        << u"page - ENG Page [Café + Bar] https://wiki.example.com/display/ENG/Caf%C3%A9+%2B+Bar"_s;
    QTest::newRow("display blog post")
        << u"https://wiki.example.com/display/ENG/2024/01/15/Quarter+Review"_s << wiki
        << u"page - ENG Blog [Quarter Review] https://wiki.example.com/display/ENG/2024/01/15/Quarter+Review"_s;
    QTest::newRow("display on a context path")
        << u"https://tools.example.com/jira/display/OPS/Runbook"_s << tools
        << u"page - OPS Page [Runbook] https://tools.example.com/jira/display/OPS/Runbook"_s;

    // Near-misses.
    QTest::newRow("no context path") << u"https://tools.example.com/browse/ABC-1"_s << tools << u"none"_s;
    QTest::newRow("context path of another case")
        << u"https://tools.example.com/JIRA/browse/ABC-1"_s << tools << u"none"_s;
    QTest::newRow("context path as a prefix")
        << u"https://tools.example.com/jira2/browse/ABC-1"_s << tools << u"none"_s;
    QTest::newRow("another host") << u"https://jira.example.org/jira/browse/ABC-1"_s << tools << u"none"_s;
    QTest::newRow("Cloud form on Data Center")
        << u"https://wiki.example.com/wiki/spaces/ENG/pages/123"_s << wiki << u"none"_s;
    QTest::newRow("display space home") << u"https://wiki.example.com/display/ENG"_s << wiki << u"none"_s;
    QTest::newRow("display, empty title") << u"https://wiki.example.com/display/ENG/"_s << wiki << u"none"_s;
    QTest::newRow("display, title of a control") << u"https://wiki.example.com/display/ENG/%0A"_s << wiki << u"none"_s;
    QTest::newRow("display, title no UTF-8") << u"https://wiki.example.com/display/ENG/%FF"_s << wiki << u"none"_s;
    QTest::newRow("display, short date is a title")
        << u"https://wiki.example.com/display/ENG/2024/1/15/Review"_s << wiki << u"none"_s;
    QTest::newRow("view action without an id")
        << u"https://wiki.example.com/pages/viewpage.action?title=X"_s << wiki << u"none"_s;
    QTest::newRow("not a key") << u"https://tools.example.com/jira/browse/ABC"_s << tools << u"none"_s;
    QTest::newRow("dot segment") << u"https://tools.example.com/jira/../jira/browse/ABC-1"_s << tools << u"none"_s;
}

void TestDataCenterLinks::forms()
{
    QFETCH(QString, candidate);
    QFETCH(QString, configured);
    QFETCH(QString, expected);
    const std::optional<SiteHost::Site> site = SiteHost::parse(configured, SiteKind::dataCenter);
    QVERIFY(site);
    QCOMPARE(describe(LinkForms::recognise(candidate, *site)), expected);
}

void TestDataCenterLinks::writtenLinksReadBack_data()
{
    forms_data();
}

// Every link written for a form names the same issue or page when it is copied again.
void TestDataCenterLinks::writtenLinksReadBack()
{
    QFETCH(QString, candidate);
    QFETCH(QString, configured);
    const std::optional<SiteHost::Site> site = SiteHost::parse(configured, SiteKind::dataCenter);
    QVERIFY(site);
    const std::optional<LinkForms::Recognised> found = LinkForms::recognise(candidate, *site);
    if (!found)
        return;
    const QString url =
        std::holds_alternative<JiraRef>(*found) ? std::get<JiraRef>(*found).url : std::get<ConfluenceRef>(*found).url;
    QCOMPARE(describe(LinkForms::recognise(url, *site)), describe(found));
}

QTEST_GUILESS_MAIN(TestDataCenterLinks)
#include "tst_datacenterlinks.moc"
