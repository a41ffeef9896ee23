// SPDX-License-Identifier: GPL-3.0-or-later
// Issues, comments and pages fetched from a Data Center site under its context path, with a personal access
// token; and the text a wiki-markup comment shows.
#include "atlassian/DataCenterCheck.h"
#include "atlassian/DataCenterClient.h"
#include "atlassian/LinkForms.h"
#include "atlassian/SiteHost.h"
#include "atlassian/WikiMarkup.h"
#include "tests/support/AtlassianTestFixture.h"
#include "tests/support/OffMainThread.h"
#include "tests/support/TlsService.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString kToken = u"pat-NjYxMjM0NTY3ODkw"_s;
} // namespace

class TestDataCenterFetch : public QObject, private AtlassianTestFixture {
    Q_OBJECT

    ClientContext context(const QString& token = kToken) const
    {
        ClientContext c = clientContext(m_service->dataCenterURL(), QString(), token, QString());
        c.dataCenter = true;
        return c;
    }

    JiraClient::FetchResult issue(const QString& key, const std::optional<QString>& commentId = std::nullopt,
                                  const QString& token = kToken)
    {
        const ClientContext c = context(token);
        return awaitCompletion<JiraClient::FetchResult>(
                   [&](auto done) { JiraClient::fetchSummary(c, key, commentId, done); })
            .first;
    }

    ConfluenceClient::ConfluenceFetchResult page(const QString& link, const QString& token = kToken)
    {
        const ClientContext c = context(token);
        const std::optional<SiteHost::Site> site = SiteHost::parse(c.site, SiteKind::dataCenter);
        const std::optional<LinkForms::Recognised> found = LinkForms::recognise(link, *site);
        if (!found || !std::holds_alternative<ConfluenceRef>(*found))
            return {std::nullopt, u"not recognised"_s};
        const ConfluenceRef ref = std::get<ConfluenceRef>(*found);
        return awaitCompletion<ConfluenceClient::ConfluenceFetchResult>(
                   [&](auto done) { DataCenterClient::fetchPage(c, ref, done); })
            .first;
    }

private Q_SLOTS:
    void init()
    {
        startService();
        m_service->setDataCenter(u"/jira"_s, kToken);
    }

    void issueWithBearerOnContextPath()
    {
        m_service->setIssue(u"ABC-1"_s, u"Fix the\nbuild"_s, u"Bug"_s, u"Open"_s);
        const JiraClient::FetchResult result = issue(u"ABC-1"_s);
        QCOMPARE(result.error, std::nullopt);
        QCOMPARE(result.summary, u"Fix the build"_s);
        QCOMPARE(result.type, u"Bug"_s);
        QCOMPARE(result.status, u"Open"_s);
        const QList<AtlassianService::Request> asked = m_service->requestsTo(u"/jira/rest/api/2/issue/ABC-1"_s);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().target, u"/jira/rest/api/2/issue/ABC-1?fields=summary,issuetype,status"_s);
        QCOMPARE(asked.first().header("Authorization"), "Bearer " + kToken.toUtf8());
        // Nothing goes to the gateway or asks for a cloud ID.
        QCOMPARE(m_service->requestsTo(u"/ex/*"_s).size(), 0);
        QCOMPARE(m_service->requestsTo(u"/_edge/*"_s).size(), 0);
    }

    void commentAsText()
    {
        m_service->setIssue(u"ABC-1"_s, u"Summary"_s);
        m_service->setComment(u"ABC-1"_s, u"10200"_s, u"Thanks [~jsmith], *merged* in {{main}}."_s, u"Grace Hopper"_s);
        const JiraClient::FetchResult result = issue(u"ABC-1"_s, u"10200"_s);
        QCOMPARE(result.commentText, u"Thanks @jsmith, merged in main."_s);
        QCOMPARE(result.commentAuthor, u"Grace"_s);
        QCOMPARE(m_service->requestsTo(u"/jira/rest/api/2/issue/ABC-1/comment/10200"_s).size(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("message");
        QTest::newRow("token not accepted") << 401 << u"wrong"_s
                                            << u"Token rejected by 127.0.0.1 (HTTP 401). Create a personal access "
                                               "token in your Jira profile."_s;
        QTest::newRow("no permission") << 403 << kToken
                                       << u"Access denied by 127.0.0.1 (HTTP 403). Ask your Jira administrator for "
                                          "access, or create a personal access token with it in your Jira profile."_s;
        QTest::newRow("no such issue") << 404 << kToken
                                       << u"Jira returned HTTP 404: Issue does not exist or you do not have "
                                          "permission to see it."_s;
    }

    void refusals()
    {
        QFETCH(int, status);
        QFETCH(QString, token);
        QFETCH(QString, message);
        if (status == 403)
            m_service->script(u"/jira/rest/api/2/issue/ABC-9"_s, AtlassianService::Response::json(403, QJsonObject{}));
        const JiraClient::FetchResult result = issue(u"ABC-9"_s, std::nullopt, token);
        QCOMPARE(result.summary, std::nullopt);
        QCOMPARE(result.httpStatus, status);
        QCOMPARE(result.error, message);
    }

    void pages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("asked");
        QTest::newRow("by id") << u"/pages/viewpage.action?pageId=65601"_s << u"Release Notes"_s
                               << u"/jira/rest/api/content/65601?expand=space"_s;
        QTest::newRow("display page")
            << u"/display/ENG/Caf%C3%A9+%26+Bar"_s << u"Café & Bar"_s
            << u"/jira/rest/api/content?spaceKey=ENG&title=Caf%C3%A9%20%26%20Bar&expand=space"_s;
        QTest::newRow("display blog post")
            << u"/display/ENG/2024/01/15/Quarter+Review"_s << u"Quarter Review"_s
            << u"/jira/rest/api/content?spaceKey=ENG&title=Quarter%20Review&type=blogpost&postingDay=2024-01-15&expand=space"_s;
        QTest::newRow("display, unknown title")
            << u"/display/ENG/Nothing+Here"_s << u"Page not found on 127.0.0.1."_s
            << u"/jira/rest/api/content?spaceKey=ENG&title=Nothing%20Here&expand=space"_s;
        QTest::newRow("by id, unknown")
            << u"/pages/viewpage.action?pageId=5"_s
            << u"Confluence returned HTTP 404: Issue does not exist or you do not have permission to see it."_s
            << u"/jira/rest/api/content/5?expand=space"_s;
    }

    void pages()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QFETCH(QString, asked);
        m_service->setDataCenterContent(u"65601"_s, u"ENG"_s, u"Release Notes"_s);
        m_service->setDataCenterContent(u"65602"_s, u"ENG"_s, u"Café & Bar"_s);
        m_service->setDataCenterContent(u"65603"_s, u"ENG"_s, u"Quarter Review"_s, u"2024-01-15"_s);
        const ConfluenceClient::ConfluenceFetchResult result = page(m_service->dataCenterURL() + path);
        QCOMPARE(result.title.value_or(result.error.value_or(QString())), expected);
        QCOMPARE(m_service->requests().size(), 1);
        QCOMPARE(m_service->requests().first().target, asked);
        QCOMPARE(m_service->requests().first().header("Authorization"), "Bearer " + kToken.toUtf8());
    }

    void connectionCheck_data()
    {
        QTest::addColumn<bool>("jira");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::newRow("Jira, accepted") << true << kToken << true << u"Connected to 127.0.0.1 (Jira) as Jane Doe."_s;
        QTest::newRow("Jira, rejected") << true << u"old"_s << false
                                        << u"Token rejected by 127.0.0.1 (HTTP 401). Create a personal access token "
                                           "in your Jira profile."_s;
        QTest::newRow("Confluence, accepted")
            << false << kToken << true << u"Connected to 127.0.0.1 (Confluence) as Jane Doe."_s;
        QTest::newRow("Confluence, anonymous answer")
            << false << u"old"_s << false
            << u"Token rejected by 127.0.0.1. Create a personal access token in your Confluence profile."_s;
        QTest::newRow("no token") << true << QString() << false
                                  << u"No personal access token for 127.0.0.1. Create one in your Jira profile."_s;
    }

    void connectionCheck()
    {
        QFETCH(bool, jira);
        QFETCH(QString, token);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        const ClientContext c = context(token);
        const ConnectionCheck::Outcome outcome = runOffMainThread([&] {
            return DataCenterCheck::run(c,
                                        jira ? ConnectionCheck::Product::jira : ConnectionCheck::Product::confluence);
        });
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.accepted, accepted);
        if (!token.isEmpty()) {
            const QString path = jira ? u"/jira/rest/api/2/myself"_s : u"/jira/rest/api/user/current"_s;
            QCOMPARE(m_service->requestsTo(path).size(), 1);
            QCOMPARE(m_service->requestsTo(path).first().header("Authorization"), "Bearer " + token.toUtf8());
        }
    }

    void kindFromServer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("kind");
        QTest::newRow("Data Center") << QByteArray() << int(SiteKind::dataCenter);
        QTest::newRow("Server") << QByteArray(R"({"deploymentType":"Server"})") << int(SiteKind::dataCenter);
        QTest::newRow("Cloud") << QByteArray(R"({"deploymentType":"Cloud"})") << int(SiteKind::cloud);
        QTest::newRow("says nothing") << QByteArray(R"({"version":"9"})") << -1;
        QTest::newRow("no JSON") << QByteArray("<html>") << -1;
    }

    void kindFromServer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, kind);
        if (!answer.isEmpty()) {
            AtlassianService::Response scripted;
            scripted.body = answer;
            m_service->script(u"/jira/rest/api/2/serverInfo"_s, scripted);
        }
        const ClientContext c = context(QString());
        const std::optional<SiteKind> found = runOffMainThread([&] { return DataCenterCheck::kindFromServer(c); });
        QCOMPARE(found ? int(*found) : -1, kind);
        QVERIFY(!m_service->requestsTo(u"/jira/rest/api/2/serverInfo"_s).first().hasHeader("Authorization"));
    }

    // Only the system's certificate store is trusted: a company CA that is not installed turns the site away
    // with a message naming it; once it is (here: added to this process's trusted set), the same site answers.
    void certificateNotTrusted()
    {
        TlsService secure(200, QByteArrayLiteral("{\"name\":\"jdoe\",\"displayName\":\"Jane Doe\"}"));
        QVERIFY(secure.isListening());
        ClientContext c = context();
        c.site = secure.baseURL();
        const ConnectionCheck::Outcome outcome =
            runOffMainThread([&] { return DataCenterCheck::run(c, ConnectionCheck::Product::jira); });
        QCOMPARE(outcome.accepted, false);
        QCOMPARE(outcome.message, u"The certificate of 127.0.0.1 is not trusted. Install your company's certificate "
                                  "authority on the system, then try again."_s);
        QCOMPARE(secure.requests().size(), 0);
    }

    void certificateTrusted()
    {
        TlsService secure(200, QByteArrayLiteral("{\"name\":\"jdoe\",\"displayName\":\"Jane Doe\"}"));
        QVERIFY(secure.isListening());
        secure.trustInThisProcess();
        ClientContext c = context();
        c.site = secure.baseURL();
        const ConnectionCheck::Outcome outcome =
            runOffMainThread([&] { return DataCenterCheck::run(c, ConnectionCheck::Product::jira); });
        QCOMPARE(outcome.message, u"Connected to 127.0.0.1 (Jira) as Jane Doe."_s);
        QCOMPARE(secure.requests().size(), 1);
    }

    void wikiMarkup_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"Looks good to me."_s << u"Looks good to me."_s;
        QTest::newRow("mention") << u"[~jsmith] please review"_s << u"@jsmith please review"_s;
        QTest::newRow("bold and italic") << u"*really* _now_"_s << u"really now"_s;
        QTest::newRow("marks inside words stay")
            << u"a*b*c snake_case_name 2*3*4"_s << u"a*b*c snake_case_name 2*3*4"_s;
        QTest::newRow("deleted, inserted, citation") << u"-old- +new+ ??Knuth??"_s << u"old new Knuth"_s;
        QTest::newRow("dash between words") << u"a - b - c"_s << u"a - b - c"_s;
        QTest::newRow("link with text") << u"see [the docs|https://example.com/a?b=1]"_s << u"see the docs"_s;
        QTest::newRow("bare link") << u"see [https://example.com]"_s << u"see https://example.com"_s;
        QTest::newRow("code block as it stands")
            << u"Run:\n{code:bash}\nmake *all* [x|y]\n{code}\ndone"_s << u"Run: make *all* [x|y] done"_s;
        QTest::newRow("noformat") << u"{noformat}_raw_{noformat}"_s << u"_raw_"_s;
        QTest::newRow("unclosed code") << u"a {code}b *c*"_s << u"a b *c*"_s;
        QTest::newRow("monospace") << u"use {{git rebase}}"_s << u"use git rebase"_s;
        QTest::newRow("heading and list") << u"h2. Steps\n* one\n* two\n# three"_s << u"Steps one two three"_s;
        QTest::newRow("quote and colour") << u"{quote}wise{quote} {color:red}hot{color}"_s << u"wise hot"_s;
        QTest::newRow("table") << u"||a||b||\n|1|2|"_s << u"a b 1 2"_s;
        QTest::newRow("image dropped") << u"before !screen.png|thumbnail! after"_s << u"before after"_s;
        QTest::newRow("escaped marks") << u"\\*not bold\\* \\[~x\\]"_s << u"*not bold* [~x]"_s;
        QTest::newRow("forced line break") << u"one\\\\two"_s << u"one two"_s;
        QTest::newRow("nested marks") << u"*_both_*"_s << u"both"_s;
    }

    void wikiMarkup()
    {
        QFETCH(QString, markup);
        QFETCH(QString, text);
        QCOMPARE(WikiMarkup::plainText(markup), text);
    }
};

QTEST_GUILESS_MAIN(TestDataCenterFetch)
#include "tst_datacenterfetch.moc"
