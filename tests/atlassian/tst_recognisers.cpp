// SPDX-License-Identifier: GPL-3.0-or-later
// Which copied texts are Jira, Confluence and ID links, and what is taken from them.
#include "atlassian/AccountClient.h"
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "atlassian/ShortLink.h"
#include "core/Settings.h"
#include "tests/support/FakePlatform.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
const QString site = u"https://acme.atlassian.net"_s;
const QString crmBase = u"https://crm.example.com/accounts/"_s;
const QString id24 = u"0123456789abcdef01234567"_s;

// One line that names everything a recogniser found, so a failing row shows what came out.
QString describe(const std::optional<JiraRef>& ref)
{
    if (!ref)
        return u"none"_s;
    return ref->key + u' ' + ref->url + u' ' + ref->commentId.value_or(u"-"_s);
}

QString describe(const std::optional<ConfluenceRef>& ref)
{
    if (!ref)
        return u"none"_s;
    return ref->pageId + u' ' + ref->spaceKey + u' ' + ref->typeLabel() + u' ' + ref->url;
}

QString describe(const std::optional<AccountRef>& ref)
{
    if (!ref)
        return u"none"_s;
    return ref->id + u' ' + ref->url;
}
} // namespace

class TestRecognisers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void jiraLink_data();
    void jiraLink();
    void confluenceLink_data();
    void confluenceLink();
    void confluenceTypeLabel();
    void shortLinkCode_data();
    void shortLinkCode();
    void shortLinkNoCode_data();
    void shortLinkNoCode();
    void isAccountId_data();
    void isAccountId();
    void normalizedBase_data();
    void normalizedBase();
    void accountLink_data();
    void accountLink();

private:
    std::optional<FakePlatform> m_platform;
};

void TestRecognisers::init()
{
    m_platform.emplace();
}

void TestRecognisers::jiraLink_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("baseURL");
    QTest::addColumn<QString>("expected");

    const QString issue = u"ABC-12 "_s + site + u"/browse/ABC-12 -"_s;
    QTest::newRow("lower-case key, spaces and newlines around")
        << u"  https://acme.atlassian.net/browse/abc-12 \n"_s << site << issue;
    QTest::newRow("site with trailing slash")
        << u"https://acme.atlassian.net/browse/ABC-12"_s << site + u"/"_s << issue;
    QTest::newRow("site with several slashes at both ends")
        << u"https://acme.atlassian.net/browse/ABC-12"_s << u"//https://acme.atlassian.net///"_s
        << u"ABC-12 https://acme.atlassian.net/browse/ABC-12 -"_s;
    QTest::newRow("http scheme") << u"http://acme.atlassian.net/browse/ABC-12"_s << site << issue;
    QTest::newRow("host differs in letter case") << u"https://ACME.Atlassian.NET/browse/ABC-12"_s << site << issue;
    QTest::newRow("site differs in letter case")
        << u"https://acme.atlassian.net/browse/ABC-12"_s << u"HTTPS://Acme.Atlassian.net"_s << issue;
    QTest::newRow("link written from the site's origin only")
        << u"https://acme.atlassian.net/browse/ABC-12"_s << u"https://me@acme.atlassian.net/jira?x=1#y"_s << issue;
    QTest::newRow("key with digits in the project")
        << u"https://acme.atlassian.net/browse/A1B2-7"_s << site << u"A1B2-7 "_s + site + u"/browse/A1B2-7 -"_s;
    QTest::newRow("trailing path dropped")
        << u"https://acme.atlassian.net/browse/ABC-12/details?x=1#top"_s << site << issue;
    QTest::newRow("comment in the query") << u"https://acme.atlassian.net/browse/ABC-7?focusedCommentId=4242&page=x"_s
                                          << site << u"ABC-7 "_s + site + u"/browse/ABC-7?focusedCommentId=4242 4242"_s;
    QTest::newRow("comment in the fragment")
        << u"https://acme.atlassian.net/browse/ABC-7#focusedCommentId=4242"_s << site
        << u"ABC-7 "_s + site + u"/browse/ABC-7?focusedCommentId=4242 4242"_s;
    QTest::newRow("first comment id wins")
        << u"https://acme.atlassian.net/browse/ABC-7?focusedCommentId=1&focusedCommentId=2"_s << site
        << u"ABC-7 "_s + site + u"/browse/ABC-7?focusedCommentId=1 1"_s;
    QTest::newRow("comment id of 20 digits")
        << u"https://acme.atlassian.net/browse/ABC-7?focusedCommentId=12345678901234567890"_s << site
        << u"ABC-7 "_s + site + u"/browse/ABC-7?focusedCommentId=12345678901234567890 12345678901234567890"_s;
    QTest::newRow("comment id of 21 digits is none")
        << u"https://acme.atlassian.net/browse/ABC-7?focusedCommentId=123456789012345678901"_s << site
        << u"ABC-7 "_s + site + u"/browse/ABC-7 -"_s;
    QTest::newRow("comment parameter without digits") << u"https://acme.atlassian.net/browse/ABC-7?focusedCommentId=x"_s
                                                      << site << u"ABC-7 "_s + site + u"/browse/ABC-7 -"_s;

    QTest::newRow("other host") << u"https://other.atlassian.net/browse/ABC-12"_s << site << u"none"_s;
    QTest::newRow("the scheme's default port") << u"https://acme.atlassian.net:443/browse/ABC-12"_s << site << issue;
    QTest::newRow("user information in the host part")
        << u"https://me@acme.atlassian.net/browse/ABC-12"_s << site << u"none"_s;
    QTest::newRow("scheme in capitals") << u"HTTPS://acme.atlassian.net/browse/ABC-12"_s << site << issue;
    QTest::newRow("browse in capitals") << u"https://acme.atlassian.net/BROWSE/ABC-12"_s << site << u"none"_s;
    QTest::newRow("key followed by a letter") << u"https://acme.atlassian.net/browse/ABC-12x"_s << site << u"none"_s;
    QTest::newRow("key followed by a dot") << u"https://acme.atlassian.net/browse/ABC-12."_s << site << u"none"_s;
    QTest::newRow("key starting with a digit") << u"https://acme.atlassian.net/browse/1BC-12"_s << site << u"none"_s;
    QTest::newRow("link inside a sentence")
        << u"see https://acme.atlassian.net/browse/ABC-12 now"_s << site << u"none"_s;
    QTest::newRow("words after the link, past a no-break space")
        << u"https://acme.atlassian.net/browse/ABC-12?x\u00A0now"_s << site << u"none"_s;
    // Links that a browser would open on another host than the one a URL parser reads, or on another
    // scheme, are no links on the site.
    QTest::newRow("backslash before user information")
        << u"https://evil.example\\@acme.atlassian.net/browse/ABC-12"_s << site << u"none"_s;
    QTest::newRow("site's host as user information")
        << u"https://acme.atlassian.net@evil.example/browse/ABC-12"_s << site << u"none"_s;
    QTest::newRow("site's host then a backslash")
        << u"https://acme.atlassian.net\\@evil.example/browse/ABC-12"_s << site << u"none"_s;
    QTest::newRow("site's host then a backslash path")
        << u"https://acme.atlassian.net\\.evil.example/browse/ABC-12"_s << site << u"none"_s;
    QTest::newRow("other port") << u"https://acme.atlassian.net:8443/browse/ABC-12"_s << site << u"none"_s;
    QTest::newRow("site's own port") << u"http://127.0.0.1:8080/browse/ABC-12"_s << u"http://127.0.0.1:8080/"_s
                                     << u"ABC-12 http://127.0.0.1:8080/browse/ABC-12 -"_s;
    QTest::newRow("site's port left out")
        << u"http://127.0.0.1/browse/ABC-12"_s << u"http://127.0.0.1:8080"_s << u"none"_s;
    QTest::newRow("another port than the site's")
        << u"http://127.0.0.1:8081/browse/ABC-12"_s << u"http://127.0.0.1:8080"_s << u"none"_s;
    QTest::newRow("host with a trailing dot") << u"https://acme.atlassian.net./browse/ABC-12"_s << site << u"none"_s;
    QTest::newRow("javascript scheme") << u"javascript://acme.atlassian.net/browse/ABC-12?%0Aalert(1)"_s << site
                                       << u"none"_s;
    QTest::newRow("site of another scheme")
        << u"https://acme.atlassian.net/browse/ABC-12"_s << u"javascript://acme.atlassian.net"_s << u"none"_s;
    QTest::newRow("empty site") << u"https://acme.atlassian.net/browse/ABC-12"_s << QString() << u"none"_s;
    QTest::newRow("site without scheme") << u"https://acme.atlassian.net/browse/ABC-12"_s << u"acme.atlassian.net"_s
                                         << u"none"_s;

    // The other forms people copy, each written out as the issue's own link on the site.
    QTest::newRow("board with the issue open") << u"https://acme.atlassian.net/jira/software/c/projects/ABC/boards/7"
                                                  "?selectedIssue=ABC-12"_s
                                               << site << issue;
    QTest::newRow("backlog, selected issue among other parameters")
        << u"https://acme.atlassian.net/jira/software/projects/ABC/boards/7/backlog?view=detail&selectedIssue=abc-12"
           "&issueLimit=100"_s
        << site << issue;
    QTest::newRow("search with the issue open")
        << u"https://acme.atlassian.net/issues/?jql=project%20%3D%20ABC&selectedIssue=ABC-12#top"_s << site << issue;
    QTest::newRow("software project issue view")
        << u"https://acme.atlassian.net/jira/software/projects/ABC/issues/ABC-12"_s << site << issue;
    QTest::newRow("company-managed issue view, trailing slash")
        << u"https://acme.atlassian.net/jira/software/c/projects/ABC/issues/ABC-12/"_s << site << issue;
    QTest::newRow("work management issue view") << u"https://acme.atlassian.net/jira/core/projects/ABC/issues/ABC-12"
                                                   "?filter=all"_s
                                                << site << issue;
    QTest::newRow("service desk queue")
        << u"https://acme.atlassian.net/jira/servicedesk/projects/ABC/queues/custom/4/ABC-12"_s << site << issue;
    QTest::newRow("service desk queue, issue straight under queues")
        << u"https://acme.atlassian.net/jira/servicedesk/projects/ABC/queues/ABC-12"_s << site << issue;
    QTest::newRow("customer portal request")
        << u"https://acme.atlassian.net/servicedesk/customer/portal/3/ABC-12"_s << site << issue;
    QTest::newRow("issue view with a comment")
        << u"https://acme.atlassian.net/jira/software/projects/ABC/issues/ABC-7?focusedCommentId=4242"_s << site
        << u"ABC-7 "_s + site + u"/browse/ABC-7?focusedCommentId=4242 4242"_s;
    QTest::newRow("new form written from the site's origin")
        << u"http://ACME.atlassian.net/servicedesk/customer/portal/3/ABC-12"_s
        << u"https://me@acme.atlassian.net/jira/?x=1#y"_s << issue;

    QTest::newRow("selected issue on another host")
        << u"https://other.atlassian.net/jira/software/c/projects/ABC/boards/7?selectedIssue=ABC-12"_s << site
        << u"none"_s;
    QTest::newRow("selected issue with a port")
        << u"https://acme.atlassian.net:8443/jira/boards/7?selectedIssue=ABC-12"_s << site << u"none"_s;
    QTest::newRow("selected issue in the fragment only")
        << u"https://acme.atlassian.net/jira/software/c/projects/ABC/boards/7#selectedIssue=ABC-12"_s << site
        << u"none"_s;
    QTest::newRow("parameter that only ends in selectedIssue")
        << u"https://acme.atlassian.net/jira/boards/7?notselectedIssue=ABC-12"_s << site << u"none"_s;
    QTest::newRow("selected issue that is no key")
        << u"https://acme.atlassian.net/jira/boards/7?selectedIssue=ABC-12x"_s << site << u"none"_s;
    QTest::newRow("empty selected issue")
        << u"https://acme.atlassian.net/jira/boards/7?selectedIssue="_s << site << u"none"_s;
    QTest::newRow("project issue list without a key")
        << u"https://acme.atlassian.net/jira/software/projects/ABC/issues"_s << site << u"none"_s;
    QTest::newRow("project issue view, more path after the key")
        << u"https://acme.atlassian.net/jira/software/projects/ABC/issues/ABC-12/edit"_s << site << u"none"_s;
    QTest::newRow("project issue view without a project")
        << u"https://acme.atlassian.net/jira/software/projects//issues/ABC-12"_s << site << u"none"_s;
    QTest::newRow("project issue view in capitals")
        << u"https://acme.atlassian.net/JIRA/software/projects/ABC/issues/ABC-12"_s << site << u"none"_s;
    QTest::newRow("service desk queue without a key")
        << u"https://acme.atlassian.net/jira/servicedesk/projects/ABC/queues/custom/4"_s << site << u"none"_s;
    QTest::newRow("portal that is no number")
        << u"https://acme.atlassian.net/servicedesk/customer/portal/help/ABC-12"_s << site << u"none"_s;
    QTest::newRow("portal request list") << u"https://acme.atlassian.net/servicedesk/customer/portal/3"_s << site
                                         << u"none"_s;
    QTest::newRow("new form in a sentence")
        << u"see https://acme.atlassian.net/servicedesk/customer/portal/3/ABC-12 now"_s << site << u"none"_s;
    QTest::newRow("new form, scheme in capitals")
        << u"HTTPS://acme.atlassian.net/servicedesk/customer/portal/3/ABC-12"_s << site
        << u"ABC-12 "_s + site + u"/browse/ABC-12 -"_s;
    QTest::newRow("javascript site") << u"https://acme.atlassian.net/servicedesk/customer/portal/3/ABC-12"_s
                                     << u"javascript://acme.atlassian.net"_s << u"none"_s;
}

void TestRecognisers::jiraLink()
{
    QFETCH(QString, candidate);
    QFETCH(QString, baseURL);
    QFETCH(QString, expected);
    QCOMPARE(describe(JiraClient::extractRef(candidate, baseURL)), expected);
}

void TestRecognisers::confluenceLink_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("baseURL");
    QTest::addColumn<QString>("expected");

    const QString page = u"https://acme.atlassian.net/wiki/spaces/eng/pages/12345/Title"_s;
    QTest::newRow("page") << page << site << u"12345 ENG Page "_s + page;
    QTest::newRow("page, copied with whitespace around")
        << u" \n"_s + page + u"\t\n"_s << site << u"12345 ENG Page "_s + page;
    QTest::newRow("page: query and fragment left out of the link")
        << page + u"?atlOrigin=abc#section"_s << site + u"/"_s << u"12345 ENG Page "_s + page;
    QTest::newRow("page: more path after the title is no page link") << page + u"/edit-v2/x"_s << site << u"none"_s;
    QTest::newRow("page: the link is encoded as a URL")
        << u"https://acme.atlassian.net/wiki/spaces/eng/pages/12345/\u00DCber+uns\"x\"<b>\\"_s << site
        << u"12345 ENG Page https://acme.atlassian.net/wiki/spaces/eng/pages/12345/%C3%9Cber+uns%22x%22%3Cb%3E"_s;
    QTest::newRow("page: dot segments after the id")
        << u"https://acme.atlassian.net/wiki/spaces/eng/pages/12345/../../../../logout"_s << site << u"none"_s;
    QTest::newRow("page: written on the site's origin")
        << u"HTTP://acme.atlassian.net/wiki/spaces/eng/pages/12345/Title"_s << u"https://Acme.atlassian.net/x/"_s
        << u"12345 ENG Page "_s + page;
    QTest::newRow("page id of 20 digits")
        << u"https://acme.atlassian.net/wiki/spaces/eng/pages/12345678901234567890"_s << site
        << u"12345678901234567890 ENG Page https://acme.atlassian.net/wiki/spaces/eng/pages/12345678901234567890"_s;
    QTest::newRow("page id of 21 digits is none")
        << u"https://acme.atlassian.net/wiki/spaces/eng/pages/123456789012345678901"_s << site << u"none"_s;
    QTest::newRow("blog id of 21 digits is none")
        << u"https://acme.atlassian.net/wiki/spaces/eng/blog/2024/01/15/123456789012345678901/Post"_s << site
        << u"none"_s;
    QTest::newRow("page without title") << u"https://acme.atlassian.net/wiki/spaces/Ops/pages/9"_s << site
                                        << u"9 OPS Page https://acme.atlassian.net/wiki/spaces/Ops/pages/9"_s;
    QTest::newRow("host differs in letter case")
        << u"https://ACME.atlassian.net/wiki/spaces/eng/pages/1/T"_s << site
        << u"1 ENG Page https://acme.atlassian.net/wiki/spaces/eng/pages/1/T"_s;
    const QString blog = u"https://acme.atlassian.net/wiki/spaces/ENG/blog/2024/01/15/777/Post"_s;
    QTest::newRow("dated blog post") << blog << site << u"777 ENG Blog "_s + blog;
    QTest::newRow("blog post without date") << u"https://acme.atlassian.net/wiki/spaces/ENG/blog/778"_s << site
                                            << u"778 ENG Blog https://acme.atlassian.net/wiki/spaces/ENG/blog/778"_s;
    QTest::newRow("page segments further down the path")
        << u"https://acme.atlassian.net/wiki/spaces/A/blog/5/x/wiki/spaces/B/pages/6"_s << site << u"none"_s;

    QTest::newRow("other host") << u"https://other.atlassian.net/wiki/spaces/eng/pages/12345/Title"_s << site
                                << u"none"_s;
    QTest::newRow("space overview") << u"https://acme.atlassian.net/wiki/spaces/ENG/overview"_s << site << u"none"_s;
    QTest::newRow("bare page number") << u"12345"_s << site << u"none"_s;
    QTest::newRow("no scheme") << u"acme.atlassian.net/wiki/spaces/eng/pages/12345"_s << site << u"none"_s;
    QTest::newRow("empty site") << page << QString() << u"none"_s;
    QTest::newRow("site without scheme") << page << u"acme.atlassian.net"_s << u"none"_s;
    QTest::newRow("words after the link") << page + u" please review"_s << site << u"none"_s;

    // The editor, the view action and the Share button's short link name the page by its id; the link
    // written is the page's own.
    QTest::newRow("editor") << u"https://acme.atlassian.net/wiki/spaces/eng/pages/edit-v2/12345?draftShareId=x"_s
                            << site << u"12345 ENG Page https://acme.atlassian.net/wiki/spaces/eng/pages/12345"_s;
    QTest::newRow("editor, written from the site's origin")
        << u"HTTPS://Acme.Atlassian.NET/wiki/spaces/ENG/pages/edit-v2/12345/"_s
        << u"https://user@acme.atlassian.net/wiki/home?x=1"_s
        << u"12345 ENG Page https://acme.atlassian.net/wiki/spaces/ENG/pages/12345"_s;
    QTest::newRow("view action")
        << u"https://acme.atlassian.net/wiki/pages/viewpage.action?spaceKey=ENG&pageId=201819180#anchor"_s << site
        << u"201819180  Page https://acme.atlassian.net/wiki/pages/viewpage.action?pageId=201819180"_s;
    QTest::newRow("short link")
        << u"https://acme.atlassian.net/wiki/x/LIQHD"_s << site
        << u"201819180  Page https://acme.atlassian.net/wiki/pages/viewpage.action?pageId=201819180"_s;
    QTest::newRow("short link with a query and a slash")
        << u"https://acme.atlassian.net/wiki/x/LIQHD/?atlOrigin=eyJp"_s << site
        << u"201819180  Page https://acme.atlassian.net/wiki/pages/viewpage.action?pageId=201819180"_s;

    QTest::newRow("editor on another host")
        << u"https://other.atlassian.net/wiki/spaces/eng/pages/edit-v2/12345"_s << site << u"none"_s;
    QTest::newRow("editor without an id")
        << u"https://acme.atlassian.net/wiki/spaces/eng/pages/edit-v2/"_s << site << u"none"_s;
    QTest::newRow("editor with a dot for a space")
        << u"https://acme.atlassian.net/wiki/spaces/../pages/edit-v2/12345"_s << site << u"none"_s;
    QTest::newRow("editor with an id of 21 digits")
        << u"https://acme.atlassian.net/wiki/spaces/eng/pages/edit-v2/123456789012345678901"_s << site << u"none"_s;
    QTest::newRow("view action without a page id")
        << u"https://acme.atlassian.net/wiki/pages/viewpage.action?spaceKey=ENG&title=Home"_s << site << u"none"_s;
    QTest::newRow("view action with a page id that is no number")
        << u"https://acme.atlassian.net/wiki/pages/viewpage.action?pageId=12a"_s << site << u"none"_s;
    QTest::newRow("view action, page id in the fragment")
        << u"https://acme.atlassian.net/wiki/pages/viewpage.action#pageId=12"_s << site << u"none"_s;
    QTest::newRow("other action") << u"https://acme.atlassian.net/wiki/pages/editpage.action?pageId=12"_s << site
                                  << u"none"_s;
    QTest::newRow("short link on another host") << u"https://other.atlassian.net/wiki/x/LIQHD"_s << site << u"none"_s;
    QTest::newRow("short link with a character outside the code")
        << u"https://acme.atlassian.net/wiki/x/LIQ+D"_s << site << u"none"_s;
    QTest::newRow("short link too long for 64 bits")
        << u"https://acme.atlassian.net/wiki/x/LIQHDLIQHDLIQ"_s << site << u"none"_s;
    QTest::newRow("short link of page 0") << u"https://acme.atlassian.net/wiki/x/AAAA"_s << site << u"none"_s;
    QTest::newRow("short link, more path after the code")
        << u"https://acme.atlassian.net/wiki/x/LIQHD/more"_s << site << u"none"_s;
    QTest::newRow("short link outside the wiki") << u"https://acme.atlassian.net/x/LIQHD"_s << site << u"none"_s;
    QTest::newRow("short link in a sentence")
        << u"https://acme.atlassian.net/wiki/x/LIQHD please"_s << site << u"none"_s;
    QTest::newRow("page path only in the query")
        << u"https://acme.atlassian.net/login?next=/wiki/spaces/eng/pages/12345"_s << site << u"none"_s;
    QTest::newRow("page path only in the fragment")
        << u"https://acme.atlassian.net/#/wiki/spaces/eng/pages/12345"_s << site << u"none"_s;
    QTest::newRow("space named by dots") << u"https://acme.atlassian.net/wiki/spaces/../pages/12345"_s << site
                                         << u"none"_s;
    // A link that a browser opens on another host or scheme than the one a URL parser reads is no link on
    // the site: the pasted link would otherwise carry the site's title to somewhere else.
    QTest::newRow("javascript scheme") << u"javascript://acme.atlassian.net/wiki/spaces/X/pages/123/%0Aalert(1)"_s
                                       << site << u"none"_s;
    QTest::newRow("data scheme") << u"data://acme.atlassian.net/wiki/spaces/X/pages/123/T"_s << site << u"none"_s;
    QTest::newRow("backslash before user information")
        << u"https://evil.example\\@acme.atlassian.net/wiki/spaces/X/pages/123/T"_s << site << u"none"_s;
    QTest::newRow("user information") << u"https://me@acme.atlassian.net/wiki/spaces/X/pages/123/T"_s << site
                                      << u"none"_s;
    QTest::newRow("site's host as user information")
        << u"https://acme.atlassian.net@evil.example/wiki/spaces/X/pages/123/T"_s << site << u"none"_s;
    QTest::newRow("backslash after the host")
        << u"https://acme.atlassian.net\\.evil.example/wiki/spaces/X/pages/123/T"_s << site << u"none"_s;
    QTest::newRow("port") << u"https://acme.atlassian.net:8443/wiki/spaces/X/pages/123/T"_s << site << u"none"_s;
    QTest::newRow("site's own port") << u"http://127.0.0.1:8080/wiki/spaces/X/pages/123/T?x"_s
                                     << u"http://127.0.0.1:8080"_s
                                     << u"123 X Page http://127.0.0.1:8080/wiki/spaces/X/pages/123/T"_s;
    QTest::newRow("another port than the site's")
        << u"http://127.0.0.1:8081/wiki/spaces/X/pages/123/T"_s << u"http://127.0.0.1:8080"_s << u"none"_s;
    QTest::newRow("site of another scheme") << page << u"javascript://acme.atlassian.net"_s << u"none"_s;
}

void TestRecognisers::confluenceLink()
{
    QFETCH(QString, candidate);
    QFETCH(QString, baseURL);
    QFETCH(QString, expected);
    QCOMPARE(describe(ConfluenceClient::extractRef(candidate, baseURL)), expected);
}

void TestRecognisers::confluenceTypeLabel()
{
    QCOMPARE((ConfluenceRef{u"1"_s, u"ENG"_s, false, u"u"_s}.typeLabel()), u"Page"_s);
    QCOMPARE((ConfluenceRef{u"1"_s, u"ENG"_s, true, u"u"_s}.typeLabel()), u"Blog"_s);
}

void TestRecognisers::shortLinkCode_data()
{
    QTest::addColumn<quint64>("pageId");
    QTest::addColumn<QString>("code");
    QTest::newRow("a page of the Share button") << quint64{201819180} << u"LIQHD"_s;
    QTest::newRow("page 1") << quint64{1} << u"AQ"_s;
    QTest::newRow("an underscore for the plus") << quint64{0xFB} << u"_w"_s;
    QTest::newRow("a dash for the slash") << quint64{255} << u"-w"_s;
    QTest::newRow("ones in the last bits of a group") << quint64{0x3F3F3F} << u"Pz8-"_s;
    QTest::newRow("the largest id") << quint64{0xFFFFFFFFFFFFFFFF} << u"----------8"_s;
    QTest::newRow("zero bytes inside the id") << quint64{0x0100000001} << u"AQAAAAE"_s;
}

void TestRecognisers::shortLinkCode()
{
    QFETCH(quint64, pageId);
    QFETCH(QString, code);
    QCOMPARE(ShortLink::code(pageId), code);
    QCOMPARE(ShortLink::pageId(code), std::optional<quint64>(pageId));
    // The padding the Share button leaves off may be there all the same.
    QCOMPARE(ShortLink::pageId(code + u"AA=="_s),
             code.size() + 2 <= 11 ? std::optional<quint64>(pageId) : std::nullopt);
}

void TestRecognisers::shortLinkNoCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << QString();
    QTest::newRow("padding only") << u"=="_s;
    QTest::newRow("zero") << u"A"_s;
    QTest::newRow("plus, as plain Base64 writes it") << u"L+QH"_s;
    QTest::newRow("slash, as plain Base64 writes it") << u"L/QH"_s;
    QTest::newRow("a dot") << u"LIQ.D"_s;
    QTest::newRow("non-ASCII letter") << u"LIQ\u00C4D"_s;
    QTest::newRow("bits beyond 64") << u"----------9"_s;
    QTest::newRow("twelve characters") << u"LIQHDAAAAAAA"_s;
}

void TestRecognisers::shortLinkNoCode()
{
    QFETCH(QString, code);
    QCOMPARE(ShortLink::pageId(code), std::nullopt);
}

void TestRecognisers::isAccountId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("24 lower-case") << id24 << true;
    QTest::newRow("24 mixed case") << u"0123456789ABCDEFabcdef01"_s << true;
    QTest::newRow("23") << id24.left(23) << false;
    QTest::newRow("25") << id24 + u"0"_s << false;
    QTest::newRow("a g among them") << u"0123456789abcdef0123456g"_s << false;
    QTest::newRow("full-width digit") << u"0123456789abcdef0123456\uFF17"_s << false;
    QTest::newRow("surrounded by spaces") << u" "_s + id24 + u" "_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestRecognisers::isAccountId()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(AccountClient::isAccountId(text), expected);
}

void TestRecognisers::normalizedBase_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("with slash") << crmBase << crmBase;
    QTest::newRow("slash appended") << u"https://crm.example.com/accounts"_s << crmBase;
    QTest::newRow("trimmed first") << u"  https://crm.example.com/accounts \n"_s << crmBase;
    QTest::newRow("host only") << u"https://crm.example.com"_s << u"https://crm.example.com/"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank") << u"   "_s << QString();
    QTest::newRow("no scheme") << u"crm.example.com/accounts/"_s << QString();
    QTest::newRow("no host") << u"mailto:someone@example.com"_s << QString();
    QTest::newRow("javascript scheme") << u"javascript://crm.example.com/%0Aalert(1)//"_s << QString();
    QTest::newRow("file scheme") << u"file://crm.example.com/accounts/"_s << QString();
    QTest::newRow("http in capitals") << u"HTTP://crm.example.com/a/"_s << u"HTTP://crm.example.com/a/"_s;
}

void TestRecognisers::normalizedBase()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    QCOMPARE(AccountClient::normalizedBase(setting), expected);
}

void TestRecognisers::accountLink_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");

    const QString found = id24 + u' ' + crmBase + id24;
    QTest::newRow("bare id in capitals, with whitespace") << u" \n0123456789ABCDEF01234567\t"_s << crmBase << found;
    QTest::newRow("bare 23 digits") << id24.left(23) << crmBase << u"none"_s;
    QTest::newRow("bare 25 digits") << id24 + u"0"_s << crmBase << u"none"_s;
    QTest::newRow("under the base") << crmBase + id24 << crmBase << found;
    QTest::newRow("under the base, in capitals") << crmBase + id24.toUpper() << crmBase << found;
    QTest::newRow("followed by a path") << crmBase + id24 + u"/edit"_s << crmBase << found;
    QTest::newRow("followed by a query") << crmBase + id24 + u"?x=1"_s << crmBase << found;
    QTest::newRow("inside a sentence") << u"see ("_s + crmBase + id24 + u")."_s << crmBase << found;
    QTest::newRow("followed by a non-ASCII letter") << crmBase + id24 + u"\u00E9"_s << crmBase << found;
    QTest::newRow("25 digits under the base") << crmBase + id24 + u"0"_s << crmBase << u"none"_s;
    QTest::newRow("23 digits and a g") << crmBase + id24.left(23) + u"g"_s << crmBase << u"none"_s;
    QTest::newRow("too short at the end") << crmBase + id24.left(20) << crmBase << u"none"_s;
    // Characters are counted as the user sees them: a digit with a combining accent is not a digit.
    QTest::newRow("last digit carries an accent") << crmBase + id24 + u"\u0301"_s << crmBase << u"none"_s;
    QTest::newRow("base in other letter case") << u"https://CRM.example.com/accounts/"_s + id24 << crmBase << u"none"_s;
    QTest::newRow("other base") << u"https://crm.example.com/people/"_s + id24 << crmBase << u"none"_s;
    QTest::newRow("accent on the digit after the id") << crmBase + id24 + u"a\u0301"_s << crmBase << found;
    QTest::newRow("accent on the digit after the id, text goes on")
        << crmBase + id24 + u"a\u0301\u0302bc"_s << crmBase << found;
    QTest::newRow("accent in the middle of the id")
        << crmBase + id24.left(10) + u"\u0301"_s + id24.mid(10) << crmBase << u"none"_s;
    QTest::newRow("non-ASCII after the id and a digit") << crmBase + id24 + u"a\u00E9"_s << crmBase << u"none"_s;
    QTest::newRow("ID links off") << id24 << QString() << u"none"_s;
}

void TestRecognisers::accountLink()
{
    QFETCH(QString, candidate);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QCOMPARE(describe(AccountClient::extractRef(candidate, base)), expected);
}

QTEST_GUILESS_MAIN(TestRecognisers)
#include "tst_recognisers.moc"
