// SPDX-License-Identifier: GPL-3.0-or-later
// The program's HTTP client, which loads the real one from Orvalin's network module on first use: a module that
// is missing or not this build's, a first call from another thread, and requests through the loaded module.
#include "platform/linux/ModuleHttpClient.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/HttpOutcome.h"
#include "tests/support/ModuleChecks.h"
#include "tests/support/OffMainThread.h"

#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <future>
#include <memory>

using Response = AtlassianService::Response;
using HttpOutcome::callsOf;
using HttpOutcome::Outcome;
using HttpOutcome::recordInto;
using ModuleChecks::isMapped;
using ModuleChecks::Reports;

namespace {
const QString kModule = QStringLiteral(ORVALIN_HTTP_MODULE);
const QString kUnavailable = QStringLiteral("Orvalin's network module could not be loaded (");

HttpRequest get(const QString& url)
{
    HttpRequest request;
    request.url = QUrl(url);
    return request;
}

} // namespace

class TestHttpModule final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_service = std::make_unique<AtlassianService>(); }
    void cleanup() { m_service.reset(); }

    // Runs first, while no test has loaded the module into this process yet.
    void loadsOnTheMainThreadForAFirstCallFromAnother()
    {
        Reports reports;
        ModuleHttpClient client(kModule, reports.reporter());
        // Asking where answers arrive loads nothing.
        QVERIFY(client.answersOnCurrentThread());
        QVERIFY(!std::async(std::launch::async, [&client] { return client.answersOnCurrentThread(); }).get());
        QVERIFY(!isMapped(QStringLiteral("liborvalin-http.so")));

        m_service->script(u"/first"_qs, Response::json(200, QJsonObject{{u"first"_qs, true}}));
        auto outcome = std::make_shared<Outcome>();
        // A background caller that waits for its answer, as the clients' blocking calls do.
        auto answered = std::async(std::launch::async, [this, &client, outcome] {
            auto done = std::make_shared<QSemaphore>();
            auto record = recordInto(outcome);
            client.get(get(m_service->baseURL() + u"/first"_qs), [done, record](const HttpResponse& response) {
                record(response);
                done->release();
            });
            return done->tryAcquire(1, 10000);
        });
        QTRY_VERIFY(answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(answered.get());
        QVERIFY(isMapped(QStringLiteral("liborvalin-http.so")));
        QCOMPARE(callsOf(outcome), 1);
        QCOMPARE(outcome->thread, QThread::currentThread());
        QCOMPARE(outcome->response.transportError, std::nullopt);
        QCOMPARE(outcome->response.statusCode, 200);
        QCOMPARE(outcome->response.body, QByteArrayLiteral("{\"first\":true}"));

        // Loaded now: the next call from another thread goes straight to the client.
        auto second = std::make_shared<Outcome>();
        runOffMainThread([this, &client, second] {
            client.get(get(m_service->baseURL() + u"/_edge/tenant_info"_qs), recordInto(second));
        });
        QTRY_COMPARE(callsOf(second), 1);
        QCOMPARE(second->thread, QThread::currentThread());
        QCOMPARE(second->response.statusCode, 200);
        QCOMPARE(reports.taken(), QStringList());
    }

    void requestsGoThroughTheLoadedModule()
    {
        Reports reports;
        ModuleHttpClient client(kModule, reports.reporter());
        m_service->script(u"/hello"_qs, Response::json(201, QJsonObject{{u"a"_qs, 1}}));
        auto outcome = std::make_shared<Outcome>();
        client.get(get(m_service->baseURL() + u"/hello"_qs), recordInto(outcome));
        QTRY_COMPARE(callsOf(outcome), 1);
        QCOMPARE(outcome->thread, QThread::currentThread());
        QCOMPARE(outcome->response.statusCode, 201);
        QCOMPARE(outcome->response.body, QByteArrayLiteral("{\"a\":1}"));
        QCOMPARE(m_service->requests().first().header("User-Agent"), QByteArrayLiteral("Orvalin/" ORVALIN_VERSION));

        // A connection opened ahead serves the request that follows.
        AtlassianService ahead;
        client.preconnect(QUrl(ahead.baseURL()));
        auto after = std::make_shared<Outcome>();
        client.get(get(ahead.baseURL() + u"/_edge/tenant_info"_qs), recordInto(after));
        QTRY_COMPARE(callsOf(after), 1);
        QCOMPARE(after->response.statusCode, 200);

        Response trickle;
        trickle.trickle = true;
        m_service->script(u"/slow"_qs, trickle);
        auto cancelled = std::make_shared<Outcome>();
        auto handle = client.get(get(m_service->baseURL() + u"/slow"_qs), recordInto(cancelled));
        QTRY_VERIFY(!m_service->requestsTo(u"/slow"_qs).isEmpty());
        handle->cancel();
        QTRY_COMPARE(callsOf(cancelled), 1);
        QCOMPARE(cancelled->response.transportError, u"cancelled"_qs);
        QCOMPARE(reports.taken(), QStringList());
    }

    void failsEveryRequestWhenTheModuleCannotBeLoaded_data()
    {
        ModuleChecks::addRefusedModuleRows(u"liborvalin-http.so"_qs, QStringLiteral(ORVALIN_HTTP_MODULE_STAMP),
                                           QStringLiteral(ORVALIN_TEST_STALE_MODULE), "no client in it",
                                           QStringLiteral(ORVALIN_TEST_CLIENTLESS_MODULE),
                                           u"orvalin_http_module_create"_qs);
    }
    void failsEveryRequestWhenTheModuleCannotBeLoaded()
    {
        QFETCH(QString, module);
        QFETCH(QString, reason);
        ModuleChecks::RefusalFolder refused(module);
        QVERIFY(refused.isReady());

        Reports reports;
        ModuleHttpClient client(refused.module, reports.reporter());
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(u"^ModuleHttpClient: Orvalin's network module could not be loaded "_qs));
        // Tried once, here; it sends nothing.
        client.preconnect(QUrl(m_service->baseURL()));
        const QString error = ModuleChecks::refusal(reports.taken(), kUnavailable, refused.module, reason);
        if (QTest::currentTestFailed())
            return;

        // A working module put in its place afterwards is not picked up: nothing is tried again.
        QVERIFY(refused.putInPlace(kModule));
        auto onMain = std::make_shared<Outcome>();
        client.get(get(m_service->baseURL() + u"/_edge/tenant_info"_qs), recordInto(onMain));
        // Never inside get(): the caller may still be setting up what its completion uses.
        QCOMPARE(callsOf(onMain), 0);
        auto offMain = std::make_shared<Outcome>();
        runOffMainThread([this, &client, offMain] {
            client.get(get(m_service->baseURL() + u"/_edge/tenant_info"_qs), recordInto(offMain))->cancel();
        });
        for (const auto& outcome : {onMain, offMain}) {
            QTRY_COMPARE(callsOf(outcome), 1);
            QCOMPARE(outcome->thread, QThread::currentThread());
            QCOMPARE(outcome->response.transportError, error);
            QCOMPARE(outcome->response.statusCode, std::nullopt);
        }
        QTest::qWait(30);
        QCOMPARE(callsOf(onMain), 1);
        QCOMPARE(callsOf(offMain), 1);
        QCOMPARE(reports.taken().size(), 1);
        QVERIFY(m_service->requests().isEmpty());
    }

    void shuttingDownCompletesEveryRequestOnce_data()
    {
        QTest::addColumn<QString>("module");
        QTest::newRow("loaded, request in flight") << kModule;
        QTest::newRow("not loadable, failure not delivered yet") << u"/nonexistent/liborvalin-http.so"_qs;
    }
    void shuttingDownCompletesEveryRequestOnce()
    {
        QFETCH(QString, module);
        Response trickle;
        trickle.trickle = true;
        m_service->script(u"/slow"_qs, trickle);
        auto client = std::make_unique<ModuleHttpClient>(module, nullptr);
        if (module != kModule)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^ModuleHttpClient: "_qs));
        auto outcome = std::make_shared<Outcome>();
        client->get(get(m_service->baseURL() + u"/slow"_qs), recordInto(outcome));
        if (module == kModule)
            QTRY_COMPARE(m_service->requests().size(), 1);
        client.reset();
        QCOMPARE(callsOf(outcome), 1);
        QCOMPARE(outcome->response.transportError, u"cancelled"_qs);
        QTest::qWait(30);
        QCOMPARE(callsOf(outcome), 1);
    }

private:
    std::unique_ptr<AtlassianService> m_service;
};

QTEST_GUILESS_MAIN(TestHttpModule)
#include "tst_httpmodule.moc"
