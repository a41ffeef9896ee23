// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ClientContext.h"
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/OffMainThread.h"

#include <QTest>

#include <future>
#include <memory>

using Response = AtlassianService::Response;

// Every deadline at once, short ones handed in through the client context. The request deadline holds for the
// exchange as a whole: a server that trickles a byte now and then is ended by it just as one that stays
// silent, before the longer wait of the blocking calls.
class TestTimeouts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_trickling = std::make_unique<AtlassianService>();
        m_silent = std::make_unique<AtlassianService>();
        Response trickle;
        trickle.trickle = true;
        Response silence;
        silence.neverAnswer = true;
        // The site and the gateway are the trickling service; the issue and page paths stay silent.
        m_trickling->script(QStringLiteral("*"), trickle);
        m_trickling->script(QStringLiteral("/ex/jira/*/issue/*"), silence);
        m_trickling->script(QStringLiteral("/ex/confluence/*/pages/*"), silence);
        m_silent->script(QStringLiteral("*"), silence);
    }

    void everyWaitEndsAndCancelsItsRequest()
    {
        FakePlatform platform(QVariantMap{{QStringLiteral("apiGatewayURL"), m_trickling->gatewayURL()},
                                          {QStringLiteral("jiraCloudId"), QStringLiteral("c1")}});
        const QString trickleSite = m_trickling->baseURL();
        const QString silentSite = m_silent->baseURL();
        const QString cloudId = QStringLiteral("c1");
        const auto clientContext = [&platform, gateway = m_trickling->gatewayURL()](
                                       const QString& site, const QString& email, const QString& token,
                                       const QString& cloud = QStringLiteral("c1")) {
            ClientContext context;
            context.http = &platform.http();
            context.gateway = gateway;
            context.cloudId = cloud;
            context.site = site;
            context.email = email;
            context.token = token;
            context.deadline = std::chrono::milliseconds(2500);
            context.requestTimeoutMs = 1200;
            return context;
        };

        auto discovery = std::async(std::launch::async,
                                    [&] { return JiraClient::discoverResource(clientContext(trickleSite, {}, {})); });
        auto jiraProbe = std::async(
            std::launch::async, [&] { return JiraClient::probeToken(clientContext({}, u"e"_qs, u"t"_qs, cloudId)); });
        auto confluenceProbe = std::async(std::launch::async, [&] {
            return ConfluenceClient::probeToken(clientContext({}, u"e"_qs, u"t"_qs, cloudId));
        });
        auto silentDiscovery = std::async(
            std::launch::async, [&] { return JiraClient::discoverResource(clientContext(silentSite, {}, {})); });
        CompletionProbe<JiraClient::FetchResult> issue;
        CompletionProbe<ConfluenceClient::ConfluenceFetchResult> page;
        runOffMainThread([&] {
            JiraClient::fetchSummary(clientContext(trickleSite, u"e"_qs, u"t"_qs), u"ABC-1"_qs, std::nullopt,
                                     issue.completion());
            ConfluenceClient::fetchPage(clientContext(trickleSite, u"e"_qs, u"t"_qs), u"42"_qs, false,
                                        page.completion());
        });
        auto issueResult = issue.promise->get_future();
        auto pageResult = page.promise->get_future();

        const auto ready = [](auto& future) {
            return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(discovery) && ready(jiraProbe) && ready(confluenceProbe) &&
                                     ready(silentDiscovery) && ready(issueResult) && ready(pageResult),
                                 20000);
        QTest::qWait(50);

        const QString requestTimeout = QStringLiteral("Network error: The request timed out.");
        QCOMPARE(discovery.get(), (JiraClient::DiscoverResult{std::nullopt, requestTimeout, std::nullopt}));
        QCOMPARE(jiraProbe.get(), (JiraClient::DiscoverResult{std::nullopt, requestTimeout, std::nullopt}));
        QCOMPARE(confluenceProbe.get(), (ConfluenceClient::ProbeResult{false, requestTimeout}));
        QCOMPARE(silentDiscovery.get(), (JiraClient::DiscoverResult{std::nullopt, requestTimeout, std::nullopt}));
        QCOMPARE(issue.calls->load(), 1);
        QCOMPARE(page.calls->load(), 1);
        QCOMPARE(issueResult.get().error, requestTimeout);
        QCOMPARE(pageResult.get().error, requestTimeout);

        const QStringList lines = logMessages();
        QCOMPARE(lines.count(QStringLiteral("discoverResource: looking up cloud ID for 127.0.0.1")), 2);
        QCOMPARE(lines.count(QStringLiteral("discoverResource: failed (Network error: The request timed out.)")), 2);
        // The timed-out probe logs its request and no status.
        QCOMPARE(lines.count(QStringLiteral("probeToken: GET issue/ORVALIN-0 via gateway")), 1);
        QVERIFY(lines.filter(QStringLiteral("probeToken: HTTP")).isEmpty());
        QCOMPARE(lines.count(QStringLiteral("fetchSummary: network error The request timed out.")), 1);
        QCOMPARE(lines.count(QStringLiteral("fetchPage: network error The request timed out.")), 1);
        QCOMPARE(lines.size(), 9);

        // Each request that was given up on was really ended: the service saw its connection closed.
        QTRY_COMPARE(m_trickling->requests().size(), 5);
        QTRY_VERIFY(std::all_of(m_trickling->requests().cbegin(), m_trickling->requests().cend(),
                                [](const AtlassianService::Request& r) { return r.closedByClient; }));
        QTRY_VERIFY(!m_silent->requests().isEmpty() && m_silent->requests().first().closedByClient);
    }

    // The HTTP client answers on the main thread: a blocking call made there could never see its answer. It
    // fails at once, sends nothing, and a background call made right after is served as usual.
    void aBlockingCallOnTheMainThreadFailsAtOnce()
    {
        AtlassianService service;
        service.setTenantCloudId(QStringLiteral("c0ffee00-1234-4abc-9def-000000000001"));
        FakePlatform platform;
        ClientContext context;
        context.http = &platform.http();
        context.site = service.baseURL();
        context.deadline = std::chrono::seconds(30);

        QTest::ignoreMessage(QtCriticalMsg,
                             "BlockingExchange: a blocking request was made on the HTTP client's own thread");
        const JiraClient::DiscoverResult onMain = JiraClient::discoverResource(context);
        QCOMPARE(onMain.resource, std::nullopt);
        QCOMPARE(onMain.error, u"Network error: blocking request on the thread that answers it"_qs);
        QVERIFY(service.requests().isEmpty());

        const JiraClient::DiscoverResult inBackground =
            runOffMainThread([&context] { return JiraClient::discoverResource(context); });
        QCOMPARE(inBackground.resource->cloudId, u"c0ffee00-1234-4abc-9def-000000000001"_qs);
        QCOMPARE(service.requests().size(), 1);
    }

private:
    std::unique_ptr<AtlassianService> m_trickling;
    std::unique_ptr<AtlassianService> m_silent;
};

QTEST_GUILESS_MAIN(TestTimeouts)
#include "tst_timeouts.moc"
