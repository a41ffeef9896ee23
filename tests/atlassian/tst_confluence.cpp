// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "core/Settings.h"
#include "tests/support/AtlassianTestFixture.h"
#include "tests/support/OffMainThread.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

using Response = AtlassianService::Response;
using ConfluenceClient::ConfluenceFetchResult;

namespace {
const QString kEmail = QStringLiteral("ada@example.com");
const QString kToken = QStringLiteral("confluence-token-91ab");
} // namespace

class TestConfluence final : public QObject, private AtlassianTestFixture {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        startService(CloudId::stored);
        m_service->setCredentials(kEmail, kToken);
    }
    void cleanup() { m_service.reset(); }

    void fetchesPagesAndBlogPostsFromTheirOwnPaths_data()
    {
        QTest::addColumn<bool>("isBlog");
        QTest::addColumn<QString>("collection");
        QTest::newRow("page") << false << QStringLiteral("pages");
        QTest::newRow("blog post") << true << QStringLiteral("blogposts");
    }
    void fetchesPagesAndBlogPostsFromTheirOwnPaths()
    {
        QFETCH(bool, isBlog);
        QFETCH(QString, collection);
        if (isBlog)
            m_service->setBlogPost(QStringLiteral("98765"), QStringLiteral("Release notes \u2014 M\u00e4rz"));
        else
            m_service->setPage(QStringLiteral("98765"), QStringLiteral("Release notes \u2014 M\u00e4rz"));

        const auto [result, calls] = fetch(QStringLiteral("98765"), isBlog);
        QCOMPARE(calls, 1);
        QCOMPARE(result, (ConfluenceFetchResult{QStringLiteral("Release notes \u2014 M\u00e4rz"), std::nullopt}));
        QCOMPARE(logMessages(), (QStringList{QStringLiteral("fetchPage: GET confluence page/98765 via gateway"),
                                             QStringLiteral("fetchPage: HTTP 200 for page/98765"),
                                             QStringLiteral("fetchPage: parsed page/98765 title=20 chars")}));
        const auto requests = m_service->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().target, QStringLiteral("/ex/confluence/") + m_service->cloudId() +
                                              QStringLiteral("/wiki/api/v2/") + collection + QStringLiteral("/98765"));
        QCOMPARE(requests.first().header("Authorization"), JiraClient::basicAuthHeader(kEmail, kToken).toLatin1());
        QCOMPARE(requests.first().header("Accept"), QByteArrayLiteral("application/json"));
    }

    void removesControlCharactersFromTheTitle()
    {
        m_service->setPage(QStringLiteral("98765"),
                           QStringLiteral("\u0000Release\u0007 notes\r \u202E\u2014 M\u00e4rz\u009B\tQ1\n"));
        const auto [result, calls] = fetch(QStringLiteral("98765"), false);
        QCOMPARE(calls, 1);
        // The line breaks are spaces: the title stays on one line wherever it is pasted.
        QCOMPARE(result, (ConfluenceFetchResult{QStringLiteral("Release notes  \u2014 M\u00e4rz\tQ1 "), std::nullopt}));
        QCOMPARE(logMessages().last(), QStringLiteral("fetchPage: parsed page/98765 title=25 chars"));
    }

    void aBlogPostIsNotAPage()
    {
        // The pages collection does not know blog posts; asking it for one is what made blog links fail.
        m_service->setBlogPost(QStringLiteral("555"), QStringLiteral("News"));
        const auto [result, calls] = fetch(QStringLiteral("555"), false);
        QCOMPARE(calls, 1);
        ConfluenceFetchResult expected{std::nullopt, QStringLiteral("Confluence returned HTTP 404")};
        expected.httpStatus = 404;
        QCOMPARE(result, expected);
    }

    void reportsFailures_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("logTail");
        const QString http200 = QStringLiteral("fetchPage: HTTP 200 for page/98765");
        for (int status : {401, 404, 500})
            QTest::addRow("HTTP %d", status)
                << Response::json(status, QJsonObject{{QStringLiteral("title"), QStringLiteral("x")}})
                << QStringLiteral("Confluence returned HTTP ") + QString::number(status)
                << QStringList{QStringLiteral("fetchPage: HTTP ") + QString::number(status) +
                               QStringLiteral(" for page/98765")};
        Response rateLimited = Response::json(429, QJsonObject{});
        rateLimited.headers = {{QByteArrayLiteral("retry-after"), QByteArrayLiteral("120")}};
        const QStringList http429{QStringLiteral("fetchPage: HTTP 429 for page/98765")};
        QTest::newRow("429 with Retry-After in seconds")
            << rateLimited << QStringLiteral("Confluence returned HTTP 429 (rate limited, retry in 120 s).") << http429;
        rateLimited.headers = {{QByteArrayLiteral("Retry-After"), QByteArrayLiteral("Fri, 18 Dec 2026 21:00:00 GMT")},
                               {QByteArrayLiteral("Date"), QByteArrayLiteral("Fri, 18 Dec 2026 20:59:00 GMT")}};
        QTest::newRow("429 with Retry-After as a date")
            << rateLimited << QStringLiteral("Confluence returned HTTP 429 (rate limited, retry in 60 s).") << http429;
        Response unavailable = Response::json(503, QJsonObject{});
        unavailable.headers = {{QByteArrayLiteral("Retry-After"), QByteArrayLiteral("Fri, 18 Dec 2026 21:00:00 GMT")},
                               {QByteArrayLiteral("Date"), QByteArrayLiteral("Fri, 18 Dec 2026 20:58:00 GMT")}};
        QTest::newRow("503 with Retry-After as a date")
            << unavailable << QStringLiteral("Confluence returned HTTP 503 (unavailable, retry in 120 s).")
            << QStringList{QStringLiteral("fetchPage: HTTP 503 for page/98765")};
        // Confluence's error body: its title names the status, its detail says why.
        QTest::newRow("Confluence's errors")
            << Response::json(
                   403,
                   QJsonObject{{QStringLiteral("errors"),
                                QJsonArray{QJsonObject{{QStringLiteral("status"), 403},
                                                       {QStringLiteral("code"), QStringLiteral("FORBIDDEN")},
                                                       {QStringLiteral("title"), QStringLiteral("Forbidden")},
                                                       {QStringLiteral("detail"),
                                                        QStringLiteral("The calling user does not have permission to "
                                                                       "view the content")}}}}})
            << QStringLiteral("Confluence returned HTTP 403: The calling user does not have permission to view the "
                              "content")
            << QStringList{QStringLiteral("fetchPage: HTTP 403 for page/98765")};
        const QStringList unparsable{http200, QStringLiteral("fetchPage: 200 but couldn't parse title")};
        const QString parseError = QStringLiteral("Unable to parse Confluence response");
        QTest::newRow("no title") << Response::json(200, QJsonObject{{QStringLiteral("id"), QStringLiteral("98765")}})
                                  << parseError << unparsable;
        QTest::newRow("title a number") << Response::json(200, QJsonObject{{QStringLiteral("title"), 5}}) << parseError
                                        << unparsable;
        QTest::newRow("array") << Response::json(200, QJsonArray{}) << parseError << unparsable;
        QTest::newRow("not JSON") << Response{200, QByteArrayLiteral("<"), {}, 0, false, false, false, false}
                                  << parseError << unparsable;
        QTest::newRow("empty") << Response{200, {}, {}, 0, false, false, false, false} << parseError << unparsable;
        Response endless;
        endless.endlessBody = true;
        QTest::newRow("body without end") << endless << parseError << unparsable;
    }
    void reportsFailures()
    {
        QFETCH(Response, response);
        QFETCH(QString, error);
        QFETCH(QStringList, logTail);
        m_service->script(QStringLiteral("/ex/confluence/*"), response);
        const auto [result, calls] = fetch(QStringLiteral("98765"), false);
        QCOMPARE(calls, 1);
        // An answer other than 200 says its status, for the caller to name the site of a rejection.
        ConfluenceFetchResult expected{std::nullopt, error};
        if (response.status != 200)
            expected.httpStatus = response.status;
        QCOMPARE(result, expected);
        QCOMPARE(logMessages(),
                 QStringList{QStringLiteral("fetchPage: GET confluence page/98765 via gateway")} + logTail);
    }

    void reportsATransportError()
    {
        Response drop;
        drop.dropConnection = true;
        m_service->script(QStringLiteral("/ex/confluence/*"), drop);
        const auto [result, calls] = fetch(QStringLiteral("98765"), true);
        QCOMPARE(calls, 1);
        QVERIFY(!result.title);
        QVERIFY(result.error->startsWith(QStringLiteral("Network error: ")));
        const QString description = result.error->mid(QStringLiteral("Network error: ").size());
        QCOMPARE(logMessages(), (QStringList{QStringLiteral("fetchPage: GET confluence page/98765 via gateway"),
                                             QStringLiteral("fetchPage: network error ") + description}));
    }

    void noHttpResponseIsNotLogged()
    {
        m_platform = std::make_unique<FakePlatform>();
        m_gateway = QStringLiteral("file:///tmp");
        m_storedCloudId = m_service->cloudId();
        const auto [result, calls] = fetch(QStringLiteral("98765"), false);
        QCOMPARE(calls, 1);
        QCOMPARE(result, (ConfluenceFetchResult{std::nullopt, QStringLiteral("No HTTP response")}));
        QCOMPARE(logMessages(), QStringList{QStringLiteral("fetchPage: GET confluence page/98765 via gateway")});
    }

    void refusesIdsThatAreNotOnePathSegment()
    {
        const auto [result, calls] = fetch(QStringLiteral("98765/../../../jira"), false);
        QCOMPARE(calls, 1);
        QCOMPARE(result, (ConfluenceFetchResult{std::nullopt, QStringLiteral("Couldn't build API URL")}));
        QVERIFY(m_service->requests().isEmpty());
    }

    void usesACloudIdStoredByJira()
    {
        installPlatform();
        m_service->setCredentials(kEmail, QStringLiteral("jira-token"));
        m_service->setIssue(QStringLiteral("ABC-1"), QStringLiteral("An issue"));
        const QString site = m_service->baseURL();
        const auto [issue, issueCalls] = awaitCompletion<JiraClient::FetchResult>([&](auto completion) {
            JiraClient::fetchSummary(clientContext(site, kEmail, QStringLiteral("jira-token")), QStringLiteral("ABC-1"),
                                     std::nullopt, completion);
        });
        QCOMPARE(issue.summary, QStringLiteral("An issue"));
        QCOMPARE(issue.discoveredCloudId, m_service->cloudId());
        // Stored by the caller, as the pipeline does; Confluence then asks the tenant no more.
        m_storedCloudId = *issue.discoveredCloudId;

        m_service->setCredentials(kEmail, kToken);
        m_service->setPage(QStringLiteral("42"), QStringLiteral("Home"));
        const auto [page, pageCalls] = fetch(QStringLiteral("42"), false);
        QCOMPARE(page.title, QStringLiteral("Home"));
        QCOMPARE(m_service->requestsTo(QStringLiteral("/_edge/tenant_info")).size(), 1);
    }

    void discoversAndStoresTheCloudId()
    {
        installPlatform();
        m_service->setPage(QStringLiteral("42"), QStringLiteral("Home"));
        const auto [page, calls] = fetch(QStringLiteral("42"), false);
        QCOMPARE(calls, 1);
        QCOMPARE(page.title, QStringLiteral("Home"));
        QCOMPARE(page.discoveredCloudId, m_service->cloudId());
    }

    void failsWithTheDiscoveryError()
    {
        installPlatform();
        m_service->script(QStringLiteral("/_edge/tenant_info"),
                          Response::json(200, QJsonObject{{QStringLiteral("cloudId"), QJsonValue::Null}}));
        const auto [result, calls] = fetch(QStringLiteral("42"), false);
        QCOMPARE(calls, 1);
        QCOMPARE(result, (ConfluenceFetchResult{std::nullopt,
                                                QStringLiteral("Couldn't read cloud ID from 127.0.0.1 (HTTP 200)")}));
        QVERIFY(m_service->requestsTo(QStringLiteral("/ex/*")).isEmpty());
    }

private:
    std::pair<ConfluenceFetchResult, int> fetch(const QString& id, bool isBlog)
    {
        const QString site = m_service->baseURL();
        return awaitCompletion<ConfluenceFetchResult>([&](auto completion) {
            ConfluenceClient::fetchPage(clientContext(site, kEmail, kToken), id, isBlog, completion);
        });
    }
};

QTEST_GUILESS_MAIN(TestConfluence)
#include "tst_confluence.moc"
