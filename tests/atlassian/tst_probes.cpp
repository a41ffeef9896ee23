// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "tests/support/AtlassianTestFixture.h"
#include "tests/support/OffMainThread.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

using Response = AtlassianService::Response;
using namespace Qt::StringLiterals;

namespace {
const QString kEmail = QStringLiteral("ada@example.com");
const QString kToken = QStringLiteral("probe-token-33c1");
} // namespace

class TestProbes final : public QObject, private AtlassianTestFixture {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        startService();
        m_service->setCredentials(kEmail, kToken);
    }
    void cleanup() { m_service.reset(); }

    // The answers are the bodies Atlassian documents: the gateway's {"code", "message"} for a token it turns
    // away, Jira's {"errorMessages", "errors"}. The probes ask for an issue and a comment that are not there, so
    // a token with a press's scopes gets "not found".
    void jiraProbeTellsTheStatusesApart_data()
    {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<Response>("response");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<int>("requests");
        const auto some = [](const QString& text) { return std::optional<QString>(text); };
        const auto gateway = [](int status, const char* message) {
            return Response::json(status, QJsonObject{{QStringLiteral("code"), status},
                                                      {QStringLiteral("message"), QString::fromUtf8(message)}});
        };
        QTest::newRow("a press's scopes: neither is there") << QString() << Response() << std::optional<QString>() << 2;
        QTest::newRow("issue found") << u"issue"_s << Response::json(200, QJsonObject{}) << std::optional<QString>()
                                     << 2;
        QTest::newRow("issue scope missing")
            << u"issue"_s << gateway(401, "Unauthorized; scope does not match")
            << some(u"Token lacks read:jira-work for reading issues (HTTP 401). Re-mint with that scope. Jira said: "
                    u"Unauthorized; scope does not match"_s)
            << 1;
        QTest::newRow("comment scope missing")
            << u"comment"_s << gateway(401, "Unauthorized; scope does not match")
            << some(u"Token lacks read:jira-work for reading comments (HTTP 401). Re-mint with that scope. Jira said: "
                    u"Unauthorized; scope does not match"_s)
            << 2;
        QTest::newRow("token rejected") << u"issue"_s << gateway(401, "Unauthorized")
                                        << some(u"Token rejected (HTTP 401). Check the email + token combination."_s)
                                        << 1;
        QTest::newRow("forbidden")
            << u"issue"_s
            << Response::json(403,
                              QJsonObject{{QStringLiteral("errorMessages"),
                                           QJsonArray{QStringLiteral("The app is not installed on this instance.")}}})
            << some(u"Token lacks read:jira-work for reading issues (HTTP 403). Re-mint with that scope. Jira said: "
                    u"The app is not installed on this instance."_s)
            << 1;
        Response rateLimited = gateway(429, "Rate limit exceeded");
        rateLimited.headers = {{QByteArrayLiteral("Retry-After"), QByteArrayLiteral("42")}};
        QTest::newRow("rate limited, never a rejected token")
            << u"issue"_s << rateLimited
            << some(u"Jira returned HTTP 429 (rate limited, retry in 42 s): Rate limit exceeded"_s) << 1;
        QTest::newRow("server error, never a rejected token")
            << u"issue"_s << Response::json(500, QJsonObject{}) << some(u"Jira returned HTTP 500"_s) << 1;
        Response unavailable = Response::json(503, QJsonObject{});
        unavailable.headers = {{QByteArrayLiteral("Retry-After"), QByteArrayLiteral("Mon, 04 Jan 2027 10:01:00 GMT")},
                               {QByteArrayLiteral("Date"), QByteArrayLiteral("Mon, 04 Jan 2027 10:00:00 GMT")}};
        QTest::newRow("unavailable, never a rejected token")
            << u"comment"_s << unavailable << some(u"Jira returned HTTP 503 (unavailable, retry in 60 s)."_s) << 2;
        Response redirect = Response::json(302, QJsonObject{});
        QTest::newRow("redirect") << u"issue"_s << redirect << some(u"Gateway returned HTTP 302."_s) << 1;
    }
    void jiraProbeTellsTheStatusesApart()
    {
        QFETCH(QString, probe);
        QFETCH(Response, response);
        QFETCH(std::optional<QString>, error);
        QFETCH(int, requests);
        if (probe == u"issue"_s)
            m_service->script(QStringLiteral("/ex/jira/*/issue/ORVALIN-0"), response);
        else if (probe == u"comment"_s)
            m_service->script(QStringLiteral("/ex/jira/*/issue/ORVALIN-0/comment/0"), response);
        const QString cloudId = m_service->cloudId();
        const auto result =
            runOffMainThread([&] { return JiraClient::probeToken(clientContext({}, kEmail, kToken, cloudId)); });

        QCOMPARE(result.error, error);
        QCOMPARE(result.resource.has_value(), !error);
        const auto sent = m_service->requests();
        QCOMPARE(sent.size(), requests);
        // The same two requests a press makes for a comment link, with the probe's key.
        QCOMPARE(sent.first().target,
                 QStringLiteral("/ex/jira/") + cloudId +
                     QStringLiteral("/rest/api/3/issue/ORVALIN-0?fields=summary,issuetype,status"));
        if (requests == 2)
            QCOMPARE(sent.at(1).target,
                     QStringLiteral("/ex/jira/") + cloudId + QStringLiteral("/rest/api/3/issue/ORVALIN-0/comment/0"));
        for (const auto& request : sent) {
            QCOMPARE(request.header("Authorization"), JiraClient::basicAuthHeader(kEmail, kToken).toLatin1());
            QCOMPARE(request.header("Accept"), QByteArrayLiteral("application/json"));
        }
        QCOMPARE(logMessages().first(), QStringLiteral("probeToken: GET issue/ORVALIN-0 via gateway"));
    }

    void jiraProbeWithWrongCredentialsIsRejected()
    {
        const QString cloudId = m_service->cloudId();
        const auto result = runOffMainThread(
            [&] { return JiraClient::probeToken(clientContext({}, kEmail, QStringLiteral("stale"), cloudId)); });
        QCOMPARE(result.httpStatus, 401);
    }

    void jiraProbeFailuresBelowHttp()
    {
        Response drop;
        drop.dropConnection = true;
        m_service->script(QStringLiteral("/ex/jira/*"), drop);
        const QString cloudId = m_service->cloudId();
        const auto result =
            runOffMainThread([&] { return JiraClient::probeToken(clientContext({}, kEmail, kToken, cloudId)); });
        QVERIFY(!result.resource);
        QVERIFY(!result.httpStatus);
        QVERIFY(result.error->startsWith(QStringLiteral("Network error: ")));
        QCOMPARE(logMessages(), QStringList{QStringLiteral("probeToken: GET issue/ORVALIN-0 via gateway")});

        const auto unbuildable = runOffMainThread(
            [this] { return JiraClient::probeToken(clientContext({}, kEmail, kToken, QStringLiteral("a b"))); });
        QCOMPARE(unbuildable,
                 (JiraClient::DiscoverResult{std::nullopt, QStringLiteral("Couldn't build probe URL"), std::nullopt}));
    }

    // A press reads a page or a blog post, and a space for a link without one: one probe each, each naming the
    // scope it lacks. Confluence's bodies are {"errors": [{"status", "code", "title", "detail"}]}.
    void confluenceProbeNamesTheMissingScope_data()
    {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<Response>("response");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<int>("requests");
        const auto some = [](const QString& text) { return std::optional<QString>(text); };
        const auto scopeMismatch =
            Response::json(401, QJsonObject{{QStringLiteral("code"), 401},
                                            {QStringLiteral("message"), u"Unauthorized; scope does not match"_s}});
        const auto confluenceError = [](int status, const char* title, const char* detail) {
            return Response::json(
                status, QJsonObject{{QStringLiteral("errors"),
                                     QJsonArray{QJsonObject{{QStringLiteral("status"), status},
                                                            {QStringLiteral("title"), QString::fromUtf8(title)},
                                                            {QStringLiteral("detail"), QString::fromUtf8(detail)}}}}});
        };
        QTest::newRow("a press's scopes") << QString() << Response() << std::optional<QString>() << 3;
        QTest::newRow("pages scope missing")
            << u"pages"_s << scopeMismatch
            << some(u"Confluence token lacks read:page:confluence (HTTP 401). Re-mint with that scope. Confluence "
                    u"said: Unauthorized; scope does not match"_s)
            << 1;
        QTest::newRow("blog posts forbidden")
            << u"blogposts"_s << confluenceError(403, "Forbidden", "Not permitted to use Confluence")
            << some(u"Confluence token lacks read:page:confluence (HTTP 403). Re-mint with that scope. Confluence "
                    u"said: Not permitted to use Confluence"_s)
            << 2;
        QTest::newRow("space scope missing")
            << u"spaces"_s << scopeMismatch
            << some(u"Confluence token lacks read:space:confluence (HTTP 401). Re-mint with that scope. Confluence "
                    u"said: Unauthorized; scope does not match"_s)
            << 3;
        QTest::newRow("token rejected")
            << u"pages"_s
            << Response::json(
                   401, QJsonObject{{QStringLiteral("code"), 401}, {QStringLiteral("message"), u"Unauthorized"_s}})
            << some(u"Confluence token rejected (HTTP 401). Check the email + token combination."_s) << 1;
        QTest::newRow("no Confluence on the site")
            << u"pages"_s << confluenceError(404, "Not Found", "") << some(u"Confluence returned HTTP 404"_s) << 1;
        Response rateLimited = Response::json(429, QJsonObject{});
        rateLimited.headers = {{QByteArrayLiteral("Retry-After"), QByteArrayLiteral("42")}};
        QTest::newRow("rate limited, never a rejected token")
            << u"pages"_s << rateLimited << some(u"Confluence returned HTTP 429 (rate limited, retry in 42 s)."_s) << 1;
        QTest::newRow("server error, never a rejected token")
            << u"spaces"_s << confluenceError(500, "Internal Server Error", "")
            << some(u"Confluence returned HTTP 500"_s) << 3;
        Response unavailable = Response::json(503, QJsonObject{});
        unavailable.headers = {{QByteArrayLiteral("Retry-After"), QByteArrayLiteral("7")}};
        QTest::newRow("unavailable, never a rejected token")
            << u"blogposts"_s << unavailable << some(u"Confluence returned HTTP 503 (unavailable, retry in 7 s)."_s)
            << 2;
    }
    void confluenceProbeNamesTheMissingScope()
    {
        QFETCH(QString, collection);
        QFETCH(Response, response);
        QFETCH(std::optional<QString>, error);
        QFETCH(int, requests);
        if (!collection.isEmpty())
            m_service->script(QStringLiteral("/ex/confluence/*/wiki/api/v2/") + collection, response);
        const QString cloudId = m_service->cloudId();
        const auto result =
            runOffMainThread([&] { return ConfluenceClient::probeToken(clientContext({}, kEmail, kToken, cloudId)); });
        QCOMPARE(result, (ConfluenceClient::ProbeResult{!error, error}));
        QVERIFY(logMessages().isEmpty());
        const auto sent = m_service->requests();
        QCOMPARE(sent.size(), requests);
        const QStringList collections{u"pages"_s, u"blogposts"_s, u"spaces"_s};
        for (qsizetype i = 0; i < sent.size(); ++i) {
            QCOMPARE(sent.at(i).target, QStringLiteral("/ex/confluence/") + cloudId + QStringLiteral("/wiki/api/v2/") +
                                            collections.at(i) + QStringLiteral("?limit=1"));
            QCOMPARE(sent.at(i).header("Authorization"), JiraClient::basicAuthHeader(kEmail, kToken).toLatin1());
        }
    }

    void confluenceProbeFailuresBelowHttp()
    {
        Response drop;
        drop.dropConnection = true;
        m_service->script(QStringLiteral("/ex/confluence/*"), drop);
        const QString cloudId = m_service->cloudId();
        const auto result =
            runOffMainThread([&] { return ConfluenceClient::probeToken(clientContext({}, kEmail, kToken, cloudId)); });
        QVERIFY(!result.ok);
        QVERIFY(result.error->startsWith(QStringLiteral("Network error: ")));

        const auto unbuildable = runOffMainThread(
            [this] { return ConfluenceClient::probeToken(clientContext({}, kEmail, kToken, QStringLiteral("x/y"))); });
        QCOMPARE(unbuildable, (ConfluenceClient::ProbeResult{false, QStringLiteral("Couldn't build probe URL")}));
        QVERIFY(logMessages().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProbes)
#include "tst_probes.moc"
