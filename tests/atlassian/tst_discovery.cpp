// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/JiraClient.h"
#include "tests/support/AtlassianTestFixture.h"
#include "tests/support/OffMainThread.h"
#include "tests/support/TlsService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

#include <memory>

using Response = AtlassianService::Response;

class TestDiscovery final : public QObject, private AtlassianTestFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { startService(); }
    void cleanup() { m_service.reset(); }

    void findsTheCloudIdWithOrWithoutSlashes_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("bare") << QString();
        QTest::newRow("trailing slash") << QStringLiteral("/");
        QTest::newRow("several slashes") << QStringLiteral("///");
    }
    void findsTheCloudIdWithOrWithoutSlashes()
    {
        QFETCH(QString, suffix);
        m_service->setTenantCloudId(QStringLiteral("c0ffee00-1234-4abc-9def-000000000001"));
        const QString site = m_service->baseURL();
        const auto result = runOffMainThread([&] {
            return JiraClient::discoverResource(clientContext(site + suffix, {}, QStringLiteral("unused-token")));
        });

        const JiraClient::AccessibleResource expected{QStringLiteral("c0ffee00-1234-4abc-9def-000000000001"), site,
                                                      QStringLiteral("127.0.0.1")};
        QCOMPARE(result, (JiraClient::DiscoverResult{expected, std::nullopt, 200}));
        QCOMPARE(logMessages(),
                 (QStringList{QStringLiteral("discoverResource: looking up cloud ID for 127.0.0.1"),
                              QStringLiteral("discoverResource: 200, cloud ID c0ffee00-1234-4abc-9def-000000000001 "
                                             "for 127.0.0.1")}));

        const auto requests = m_service->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArrayLiteral("GET"));
        QCOMPARE(requests.first().target, QStringLiteral("/_edge/tenant_info"));
        QCOMPARE(requests.first().header("Accept"), QByteArrayLiteral("application/json"));
        // The endpoint is public: no credentials travel, not even the token that was passed in.
        QVERIFY(!requests.first().hasHeader("Authorization"));
    }

    void reportsUnreadableAnswers_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<int>("status");

        QTest::newRow("404") << Response::json(404, QJsonObject{{QStringLiteral("cloudId"), QStringLiteral("x")}})
                             << 404;
        QTest::newRow("500") << Response{500, QByteArrayLiteral("oops"), {}, 0, false, false, false, false} << 500;
        QTest::newRow("cloudId is a number")
            << Response::json(200, QJsonObject{{QStringLiteral("cloudId"), 42}}) << 200;
        QTest::newRow("cloudId missing") << Response::json(200,
                                                           QJsonObject{{QStringLiteral("id"), QStringLiteral("x")}})
                                         << 200;
        QTest::newRow("top level is an array")
            << Response::json(200, QJsonArray{QJsonObject{{QStringLiteral("cloudId"), QStringLiteral("x")}}}) << 200;
        QTest::newRow("top level is a string") << Response::json(200, QStringLiteral("cloudId")) << 200;
        QTest::newRow("not JSON") << Response{200, QByteArrayLiteral("{cloudId:"), {}, 0, false, false, false, false}
                                  << 200;
        QTest::newRow("empty body") << Response{200, {}, {}, 0, false, false, false, false} << 200;
        Response endless;
        endless.endlessBody = true;
        QTest::newRow("body without end") << endless << 200;
        Response redirect;
        redirect.status = 302;
        redirect.headers = {{QByteArrayLiteral("Location"), QByteArrayLiteral("/elsewhere")}};
        QTest::newRow("redirect is not followed") << redirect << 302;
    }
    void reportsUnreadableAnswers()
    {
        QFETCH(Response, response);
        QFETCH(int, status);
        m_service->script(QStringLiteral("/_edge/tenant_info"), response);
        const QString site = m_service->baseURL();
        const auto result =
            runOffMainThread([&] { return JiraClient::discoverResource(clientContext(site, {}, QString())); });

        const QString error =
            QStringLiteral("Couldn't read cloud ID from 127.0.0.1 (HTTP ") + QString::number(status) + u')';
        QCOMPARE(result, (JiraClient::DiscoverResult{std::nullopt, error, status}));
        QCOMPARE(logMessages(), (QStringList{QStringLiteral("discoverResource: looking up cloud ID for 127.0.0.1"),
                                             QStringLiteral("discoverResource: failed (") + error + u')'}));
        QCOMPARE(m_service->requests().size(), 1);
    }

    // The cloud ID ends up in every request path and in the settings: only the documented form, a UUID, is kept.
    // Anything else is refused without being logged, so a line break in it cannot forge a log line.
    void refusesACloudIdThatIsNotAUuid_data()
    {
        QTest::addColumn<QString>("cloudId");
        QTest::newRow("line break and a forged log line")
            << QStringLiteral("5f3c2a1e-9b7d-4c2e-8a61-0d4f7e9b1c23\n[12:00:00] enrich: pasted");
        QTest::newRow("path") << QStringLiteral("../../ex/jira/5f3c2a1e-9b7d-4c2e-8a61-0d4f7e9b1c23");
        QTest::newRow("braces") << QStringLiteral("{5f3c2a1e-9b7d-4c2e-8a61-0d4f7e9b1c23}");
        QTest::newRow("not hex") << QStringLiteral("5f3c2a1e-9b7d-4c2e-8a61-0d4f7e9b1c2z");
        QTest::newRow("empty") << QString();
        QTest::newRow("words") << QStringLiteral("alpha-cloud");
    }
    void refusesACloudIdThatIsNotAUuid()
    {
        QFETCH(QString, cloudId);
        m_service->setTenantCloudId(cloudId);
        const QString site = m_service->baseURL();
        const auto result =
            runOffMainThread([&] { return JiraClient::discoverResource(clientContext(site, {}, QString())); });

        const QString error = QStringLiteral("Couldn't read cloud ID from 127.0.0.1 (unexpected answer)");
        QCOMPARE(result, (JiraClient::DiscoverResult{std::nullopt, error, 200}));
        QCOMPARE(logMessages(), (QStringList{QStringLiteral("discoverResource: looking up cloud ID for 127.0.0.1"),
                                             QStringLiteral("discoverResource: failed (") + error + u')'}));
    }

    void acceptsAUuidInEitherCase()
    {
        m_service->setTenantCloudId(QStringLiteral("5F3C2A1E-9B7D-4C2E-8A61-0D4F7E9B1C23"));
        const QString site = m_service->baseURL();
        const auto result =
            runOffMainThread([&] { return JiraClient::discoverResource(clientContext(site, {}, QString())); });
        QVERIFY(result.resource);
        QCOMPARE(result.resource->cloudId, QStringLiteral("5F3C2A1E-9B7D-4C2E-8A61-0D4F7E9B1C23"));
    }

    void followsTheSitesMoveToHttps()
    {
        // A site typed with http:// answers with a redirect to its https address; the lookup carries no
        // credentials, so it may follow that one step.
        TlsService secure(200, QByteArrayLiteral("{\"cloudId\":\"c0ffee00-0000-4abc-9def-00000000a11a\"}"));
        QVERIFY(secure.isListening());
        secure.trustInThisProcess();
        Response moved;
        moved.status = 301;
        moved.headers = {{QByteArrayLiteral("Location"), (secure.baseURL() + u"/_edge/tenant_info"_qs).toUtf8()}};
        m_service->script(QStringLiteral("/_edge/tenant_info"), moved);
        const QString site = m_service->baseURL();
        const ClientContext context = clientContext(site, {}, {});
        const auto result = runOffMainThread([&] { return JiraClient::discoverResource(context); });
        const JiraClient::AccessibleResource expected{QStringLiteral("c0ffee00-0000-4abc-9def-00000000a11a"), site,
                                                      QStringLiteral("127.0.0.1")};
        QCOMPARE(result, (JiraClient::DiscoverResult{expected, std::nullopt, 200}));
        QCOMPARE(secure.requests().size(), 1);
        QVERIFY(secure.requests().first().startsWith("GET /_edge/tenant_info HTTP/1.1\r\n"));
        QVERIFY(!secure.requests().first().toLower().contains("authorization"));
    }

    void reportsAnUnreachableSite()
    {
        QTcpServer placeholder;
        QVERIFY(placeholder.listen(QHostAddress::LocalHost, 0));
        const quint16 port = placeholder.serverPort();
        placeholder.close();
        const QString site = QStringLiteral("http://127.0.0.1:") + QString::number(port);

        const auto result =
            runOffMainThread([&] { return JiraClient::discoverResource(clientContext(site, {}, QString())); });
        QCOMPARE(result, (JiraClient::DiscoverResult{std::nullopt, QStringLiteral("Network error: Connection refused"),
                                                     std::nullopt}));
        QCOMPARE(logMessages(),
                 (QStringList{QStringLiteral("discoverResource: looking up cloud ID for 127.0.0.1"),
                              QStringLiteral("discoverResource: failed (Network error: Connection refused)")}));
    }

    void reportsADroppedConnection()
    {
        Response drop;
        drop.dropConnection = true;
        m_service->script(QStringLiteral("/_edge/tenant_info"), drop);
        const QString site = m_service->baseURL();
        const auto result =
            runOffMainThread([&] { return JiraClient::discoverResource(clientContext(site, {}, QString())); });
        QVERIFY(!result.resource);
        QVERIFY(!result.httpStatus);
        QVERIFY2(result.error->startsWith(QStringLiteral("Network error: ")), qPrintable(*result.error));
        QVERIFY(result.error->size() > QStringLiteral("Network error: ").size());
        QCOMPARE(logMessages().value(1), QStringLiteral("discoverResource: failed (") + *result.error + u')');
    }

    void refusesAnUnbuildableURL()
    {
        const auto result = runOffMainThread([this] {
            return JiraClient::discoverResource(clientContext(QStringLiteral("https://exa mple.net/"), {}, QString()));
        });
        QCOMPARE(result,
                 (JiraClient::DiscoverResult{std::nullopt, QStringLiteral("Invalid tenant URL"), std::nullopt}));
        QCOMPARE(logMessages(),
                 QStringList{QStringLiteral("discoverResource: looking up cloud ID for https://exa mple.net")});
    }

    void nonHttpSiteGivesNoHttpResponse()
    {
        // A file: site must never read a local file: it simply has no HTTP answer.
        const auto result = runOffMainThread([this] {
            return JiraClient::discoverResource(clientContext(QStringLiteral("file:///etc"), {}, QString()));
        });
        QCOMPARE(result, (JiraClient::DiscoverResult{std::nullopt, QStringLiteral("No HTTP response"), std::nullopt}));
        QCOMPARE(logMessages().value(1), QStringLiteral("discoverResource: failed (No HTTP response)"));
    }

    void basicAuthHeaderEncodesUtf8AndKeepsColons_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii") << QStringLiteral("ada@example.com") << QStringLiteral("s3cret")
                               << QStringLiteral("Basic YWRhQGV4YW1wbGUuY29tOnMzY3JldA==");
        QTest::newRow("non-ASCII and colons")
            << QStringLiteral("zo\u00eb@example.com") << QStringLiteral("t\u00f6k:en:with:colons")
            << QStringLiteral("Basic em/Dq0BleGFtcGxlLmNvbTp0w7ZrOmVuOndpdGg6Y29sb25z");
        QTest::newRow("not trimmed") << QStringLiteral(" a ") << QStringLiteral("b\n")
                                     << QStringLiteral("Basic IGEgOmIK");
    }
    void basicAuthHeaderEncodesUtf8AndKeepsColons()
    {
        QFETCH(QString, email);
        QFETCH(QString, token);
        QFETCH(QString, expected);
        QCOMPARE(JiraClient::basicAuthHeader(email, token), expected);
    }
};

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
