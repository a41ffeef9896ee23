// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "tests/support/AtlassianTestFixture.h"
#include "tests/support/OffMainThread.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

using Response = AtlassianService::Response;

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

    void jiraProbeTellsTheStatusesApart_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("200") << 200 << std::optional<QString>();
        QTest::newRow("401") << 401
                             << std::optional<QString>(
                                    QStringLiteral("Token rejected (HTTP 401). Check the email + token combination."));
        for (int status : {403, 404})
            QTest::addRow("%d", status) << status
                                        << std::optional<QString>(
                                               QStringLiteral("Token lacks read:jira-work for this site (HTTP ") +
                                               QString::number(status) + QStringLiteral("). Re-mint with that scope."));
        for (int status : {500, 302, 429})
            QTest::addRow("%d", status) << status
                                        << std::optional<QString>(QStringLiteral("Gateway returned HTTP ") +
                                                                  QString::number(status) + u'.');
    }
    void jiraProbeTellsTheStatusesApart()
    {
        QFETCH(int, status);
        QFETCH(std::optional<QString>, error);
        if (status != 200)
            m_service->script(QStringLiteral("/ex/jira/*/project/search"), Response::json(status, QJsonObject{}));
        const QString cloudId = m_service->cloudId();
        const auto result =
            runOffMainThread([&] { return JiraClient::probeToken(clientContext({}, kEmail, kToken, cloudId)); });

        JiraClient::DiscoverResult expected{std::nullopt, error, status};
        if (!error)
            expected.resource = JiraClient::AccessibleResource{cloudId, QString(), QString()};
        QCOMPARE(result, expected);
        QCOMPARE(logMessages(), (QStringList{QStringLiteral("probeToken: GET /project/search via gateway"),
                                             QStringLiteral("probeToken: HTTP ") + QString::number(status)}));
        const auto requests = m_service->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().target,
                 QStringLiteral("/ex/jira/") + cloudId + QStringLiteral("/rest/api/3/project/search?maxResults=1"));
        QCOMPARE(requests.first().header("Authorization"), JiraClient::basicAuthHeader(kEmail, kToken).toLatin1());
        QCOMPARE(requests.first().header("Accept"), QByteArrayLiteral("application/json"));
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
        QCOMPARE(logMessages(), QStringList{QStringLiteral("probeToken: GET /project/search via gateway")});

        const auto unbuildable = runOffMainThread(
            [this] { return JiraClient::probeToken(clientContext({}, kEmail, kToken, QStringLiteral("a b"))); });
        QCOMPARE(unbuildable,
                 (JiraClient::DiscoverResult{std::nullopt, QStringLiteral("Couldn't build probe URL"), std::nullopt}));
    }

    void confluenceProbeAcceptsOnly200_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        for (int status : {401, 403, 404, 500})
            QTest::addRow("%d", status) << status;
    }
    void confluenceProbeAcceptsOnly200()
    {
        QFETCH(int, status);
        if (status != 200)
            m_service->script(QStringLiteral("/ex/confluence/*/pages"), Response::json(status, QJsonObject{}));
        const QString cloudId = m_service->cloudId();
        const auto result =
            runOffMainThread([&] { return ConfluenceClient::probeToken(clientContext({}, kEmail, kToken, cloudId)); });
        if (status == 200)
            QCOMPARE(result, (ConfluenceClient::ProbeResult{true, std::nullopt}));
        else
            QCOMPARE(result, (ConfluenceClient::ProbeResult{
                                 false, QStringLiteral("Confluence token rejected (HTTP ") + QString::number(status) +
                                            QStringLiteral("). Check the scope is read:page:confluence.")}));
        QVERIFY(logMessages().isEmpty());
        const auto requests = m_service->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().target,
                 QStringLiteral("/ex/confluence/") + cloudId + QStringLiteral("/wiki/api/v2/pages?limit=1"));
        QCOMPARE(requests.first().header("Authorization"), JiraClient::basicAuthHeader(kEmail, kToken).toLatin1());
    }

    // The connection test says how long a rate limit lasts instead of blaming the token.
    void probesSayHowLongARateLimitLasts()
    {
        Response rateLimited = Response::json(429, QJsonObject{});
        rateLimited.headers = {{QByteArrayLiteral("Retry-After"), QByteArrayLiteral("42")}};
        m_service->script(QStringLiteral("/ex/*"), rateLimited);
        const QString cloudId = m_service->cloudId();
        const auto jira =
            runOffMainThread([&] { return JiraClient::probeToken(clientContext({}, kEmail, kToken, cloudId)); });
        QCOMPARE(jira,
                 (JiraClient::DiscoverResult{
                     std::nullopt, QStringLiteral("Jira returned HTTP 429 (rate limited, retry in 42 s)."), 429}));
        const auto confluence =
            runOffMainThread([&] { return ConfluenceClient::probeToken(clientContext({}, kEmail, kToken, cloudId)); });
        QCOMPARE(confluence,
                 (ConfluenceClient::ProbeResult{
                     false, QStringLiteral("Confluence returned HTTP 429 (rate limited, retry in 42 s).")}));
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
