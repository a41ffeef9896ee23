// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/QtHttpClient.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/HttpOutcome.h"
#include "tests/support/TlsService.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>

using Response = AtlassianService::Response;
using HttpOutcome::callsOf;
using HttpOutcome::Outcome;
using HttpOutcome::recordInto;

namespace {
const char* const kPausedChild = "ORVALIN_HTTP_PAUSED_CHILD";

HttpRequest get(const QString& url, int timeoutMs = 10000)
{
    HttpRequest request;
    request.url = QUrl(url);
    request.timeoutMs = timeoutMs;
    request.headers = {{QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")},
                       {QByteArrayLiteral("X-Probe"), QByteArrayLiteral("1")}};
    return request;
}
} // namespace

class TestHttpClient final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_service = std::make_unique<AtlassianService>();
        m_client = std::make_unique<QtHttpClient>();
    }
    void cleanup()
    {
        m_client.reset();
        m_service.reset();
    }

    void deliversStatusBodyAndHeadersOnTheMainThreadOnce()
    {
        m_service->script(u"/hello"_qs, Response::json(201, QJsonObject{{u"a"_qs, 1}}));
        auto outcome = std::make_shared<Outcome>();
        m_client->get(get(m_service->baseURL() + u"/hello"_qs), recordInto(outcome));
        QTRY_COMPARE(callsOf(outcome), 1);
        QTest::qWait(30);
        QCOMPARE(callsOf(outcome), 1);
        QCOMPARE(outcome->thread, QThread::currentThread());
        QVERIFY(m_client->answersOnCurrentThread());
        QVERIFY(!std::async(std::launch::async, [this] { return m_client->answersOnCurrentThread(); }).get());
        QCOMPARE(outcome->response.statusCode, 201);
        QCOMPARE(outcome->response.transportError, std::nullopt);
        QCOMPARE(outcome->response.body, QByteArrayLiteral("{\"a\":1}"));
        QCOMPARE(m_service->requests().first().header("X-Probe"), QByteArrayLiteral("1"));
    }

    void cutsOffAnOversizedBody()
    {
        Response endless;
        endless.endlessBody = true;
        m_service->script(u"/big"_qs, endless);
        Response declared;
        declared.headers = {{QByteArrayLiteral("X-Pad"), QByteArrayLiteral("1")}};
        declared.body = QByteArray(int(HttpClient::maxBodyBytes) + 1, 'y');
        m_service->script(u"/declared"_qs, declared);
        Response fits;
        fits.body = QByteArray(int(HttpClient::maxBodyBytes), 'z');
        m_service->script(u"/fits"_qs, fits);
        m_service->script(u"/small"_qs, Response::json(201, QJsonObject{{u"a"_qs, 1}}));

        // All at once: a sender that never stops, however fast it sends, is cut off without holding up the
        // exchanges beside it (each has the usual 10 s before it counts as timed out).
        const auto ask = [this](const QString& path) {
            auto outcome = std::make_shared<Outcome>();
            m_client->get(get(m_service->baseURL() + path), recordInto(outcome));
            return outcome;
        };
        const auto big = ask(u"/big"_qs);
        const auto large = ask(u"/declared"_qs);
        const auto ok = ask(u"/fits"_qs);
        const auto small = ask(u"/small"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(callsOf(big) == 1 && callsOf(large) == 1 && callsOf(ok) == 1 && callsOf(small) == 1,
                                 15000);
        for (const auto& cut : {big, large}) {
            QCOMPARE(cut->response.transportError, std::nullopt);
            QCOMPARE(cut->response.statusCode, 200);
            QVERIFY(cut->response.bodyCutOff);
            QVERIFY(cut->response.body.isEmpty());
        }
        QCOMPARE(ok->response.transportError, std::nullopt);
        QVERIFY(!ok->response.bodyCutOff);
        QCOMPARE(ok->response.body, fits.body);
        QCOMPARE(small->response.transportError, std::nullopt);
        QCOMPARE(small->response.statusCode, 201);
        // The endless sender was stopped, not read to the end.
        QTRY_VERIFY_WITH_TIMEOUT(m_service->requestsTo(u"/big"_qs).first().closedByClient, 10000);
    }

    void doesNotFollowRedirects()
    {
        AtlassianService elsewhere;
        Response redirect;
        redirect.status = 302;
        redirect.headers = {{QByteArrayLiteral("Location"), (elsewhere.baseURL() + u"/catch"_qs).toUtf8()}};
        m_service->script(u"/away"_qs, redirect);
        auto outcome = std::make_shared<Outcome>();
        HttpRequest request = get(m_service->baseURL() + u"/away"_qs);
        request.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Basic c2VjcmV0")});
        m_client->get(request, recordInto(outcome));
        QTRY_COMPARE(callsOf(outcome), 1);
        QCOMPARE(outcome->response.statusCode, 302);
        QTest::qWait(100);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void identifiesItselfAndNamesNoLanguage()
    {
        auto outcome = std::make_shared<Outcome>();
        m_client->get(get(m_service->baseURL() + u"/_edge/tenant_info"_qs), recordInto(outcome));
        QTRY_COMPARE(callsOf(outcome), 1);
        const AtlassianService::Request request = m_service->requests().first();
        QCOMPARE(request.header("User-Agent"), QByteArrayLiteral("Orvalin/" ORVALIN_VERSION));
        // Qt would name the system locale; a request from Orvalin says nothing about the user's languages.
        QCOMPARE(request.header("Accept-Language"), QByteArrayLiteral("*"));
        const auto named = [&request](const QByteArray& name) {
            return std::count_if(request.headers.cbegin(), request.headers.cend(), [&name](const auto& header) {
                return header.first.compare(name, Qt::CaseInsensitive) == 0;
            });
        };
        QCOMPARE(named("Accept-Language"), 1);
        QCOMPARE(named("User-Agent"), 1);
    }

    void followsOnlyARedirectToHttpsOnTheSameHost_data()
    {
        QTest::addColumn<bool>("follows");
        QTest::addColumn<bool>("authorization");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("secureRequests");
        QTest::newRow("to https, same host")
            << true << false << u"https://127.0.0.1:%1/_edge/tenant_info"_qs << 200 << 1;
        QTest::newRow("307 to https") << true << false << u"https://127.0.0.1:%1/x"_qs << 200 << 1;
        QTest::newRow("not asked to follow")
            << false << false << u"https://127.0.0.1:%1/_edge/tenant_info"_qs << 301 << 0;
        QTest::newRow("carries Authorization")
            << true << true << u"https://127.0.0.1:%1/_edge/tenant_info"_qs << 301 << 0;
        QTest::newRow("to another host") << true << false << u"https://localhost:%1/_edge/tenant_info"_qs << 301 << 0;
        QTest::newRow("with user info") << true << false << u"https://evil@127.0.0.1:%1/_edge/tenant_info"_qs << 301
                                        << 0;
        QTest::newRow("to http") << true << false << u"http://127.0.0.1:%1/_edge/tenant_info"_qs << 301 << 0;
    }
    void followsOnlyARedirectToHttpsOnTheSameHost()
    {
        QFETCH(bool, follows);
        QFETCH(bool, authorization);
        QFETCH(QString, location);
        QFETCH(int, status);
        QFETCH(int, secureRequests);
        // The secure side itself answers with another redirect once: it is not followed again.
        TlsService secure(200, QByteArrayLiteral("{\"cloudId\":\"over-tls\"}"));
        QVERIFY(secure.isListening());
        secure.trustInThisProcess();
        m_client = std::make_unique<QtHttpClient>();
        Response redirect;
        redirect.status = QByteArray(QTest::currentDataTag()).startsWith("307") ? 307 : 301;
        redirect.headers = {{QByteArrayLiteral("Location"), location.arg(secure.port()).toUtf8()}};
        m_service->script(u"/_edge/tenant_info"_qs, redirect);

        HttpRequest request = get(m_service->baseURL() + u"/_edge/tenant_info"_qs);
        request.followsRedirectToHttps = follows;
        if (authorization)
            request.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Basic c2VjcmV0")});
        auto outcome = std::make_shared<Outcome>();
        m_client->get(request, recordInto(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(outcome), 1, 10000);
        QCOMPARE(outcome->response.transportError, std::nullopt);
        QCOMPARE(outcome->response.statusCode, status);
        if (status == 200)
            QCOMPARE(outcome->response.body, QByteArrayLiteral("{\"cloudId\":\"over-tls\"}"));
        QTest::qWait(50);
        QCOMPARE(secure.requests().size(), secureRequests);
    }

    void followsNoSecondRedirect()
    {
        TlsService secure(302, {}, {"Location: https://127.0.0.1:1/again"});
        QVERIFY(secure.isListening());
        secure.trustInThisProcess();
        m_client = std::make_unique<QtHttpClient>();
        Response redirect;
        redirect.status = 301;
        redirect.headers = {{QByteArrayLiteral("Location"), (secure.baseURL() + u"/_edge/tenant_info"_qs).toUtf8()}};
        m_service->script(u"/_edge/tenant_info"_qs, redirect);
        HttpRequest request = get(m_service->baseURL() + u"/_edge/tenant_info"_qs);
        request.followsRedirectToHttps = true;
        auto outcome = std::make_shared<Outcome>();
        m_client->get(request, recordInto(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(outcome), 1, 10000);
        QCOMPARE(outcome->response.statusCode, 302);
        QCOMPARE(secure.requests().size(), 1);
    }

    void endsATricklingExchangeAtItsDeadline()
    {
        // One byte every half second: Qt's own transfer timeout never fires on this.
        Response trickle;
        trickle.trickle = true;
        m_service->script(u"/trickle"_qs, trickle);
        auto outcome = std::make_shared<Outcome>();
        QElapsedTimer timer;
        timer.start();
        m_client->get(get(m_service->baseURL() + u"/trickle"_qs, 1500), recordInto(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(outcome), 1, 20000);
        qInfo("a trickling answer ended after %lld ms (deadline 1500 ms)", timer.elapsed());
        QCOMPARE(outcome->response.transportError, u"The request timed out."_qs);
        QCOMPARE(outcome->response.statusCode, std::nullopt);
        QTRY_VERIFY(m_service->requests().first().closedByClient);
    }

    void endsASilentExchangeAfterItsTimeout()
    {
        Response silence;
        silence.neverAnswer = true;
        m_service->script(u"/silent"_qs, silence);
        auto outcome = std::make_shared<Outcome>();
        m_client->get(get(m_service->baseURL() + u"/silent"_qs, 300), recordInto(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(outcome), 1, 10000);
        QCOMPARE(outcome->response.transportError, u"The request timed out."_qs);
        QCOMPARE(outcome->response.statusCode, std::nullopt);
        QTRY_VERIFY(m_service->requests().first().closedByClient);
    }

    void cancelEndsTheExchangeOnce()
    {
        Response trickle;
        trickle.trickle = true;
        m_service->script(u"/slow"_qs, trickle);
        auto outcome = std::make_shared<Outcome>();
        auto handle = m_client->get(get(m_service->baseURL() + u"/slow"_qs), recordInto(outcome));
        QTRY_COMPARE(m_service->requests().size(), 1);
        handle->cancel();
        QTRY_COMPARE(callsOf(outcome), 1);
        QCOMPARE(outcome->response.transportError, u"cancelled"_qs);
        QTRY_VERIFY(m_service->requests().first().closedByClient);
        handle->cancel(); // after the end: nothing more happens
        QTest::qWait(50);
        QCOMPARE(callsOf(outcome), 1);
    }

    void anErrorAnswerCancelledBeforeItEndsEndsOnceWithoutWarning()
    {
        // Qt reports an error status and the reply's end as two events; a cancel, a deadline or a cut-off that
        // comes between them must not report a second error ("... must only be called once" on stderr). A
        // comment request is cancelled like this, from another thread, when its issue's answer fails to parse;
        // here cancels come from a thread of their own while the answers arrive, so that some land between.
        QTest::failOnWarning(QRegularExpression(u"must only be called once"_qs));
        m_service->script(u"/busy*"_qs, Response::json(429, QJsonObject{{u"message"_qs, u"slow down"_qs}}));
        constexpr int rounds = 60;
        constexpr int together = 6;
        QList<std::shared_ptr<Outcome>> outcomes;
        for (int round = 0; round < rounds; ++round) {
            QList<std::shared_ptr<HttpRequestHandle>> handles;
            for (int i = 0; i < together; ++i) {
                auto outcome = std::make_shared<Outcome>();
                handles.append(
                    m_client->get(get(m_service->baseURL() + u"/busy"_qs + QString::number(i)), recordInto(outcome)));
                outcomes.append(outcome);
            }
            std::atomic<bool> stop{false};
            auto canceller = std::async(std::launch::async, [&handles, &stop, round] {
                QElapsedTimer spin;
                spin.start();
                while (spin.nsecsElapsed() < 200000 + (round % 20) * 100000 && !stop)
                    ;
                for (const auto& handle : handles)
                    handle->cancel();
            });
            QTRY_VERIFY(std::all_of(outcomes.cend() - together, outcomes.cend(),
                                    [](const auto& outcome) { return callsOf(outcome) == 1; }));
            stop = true;
            canceller.get();
        }
        QTest::qWait(30);
        for (const auto& outcome : outcomes) {
            QCOMPARE(callsOf(outcome), 1);
            const HttpResponse& response = outcome->response;
            QVERIFY2(response.statusCode == 429 || response.transportError == u"cancelled"_qs,
                     qPrintable(response.transportError.value_or(u"<none>"_qs)));
        }
    }

    void anAnswerThatCameDuringAPauseIsRead()
    {
        if (qEnvironmentVariableIsSet(kPausedChild))
            QSKIP("child run");
        // A child asks with a 1 s deadline and is stopped (SIGSTOP) while the answer is on its way; it arrives
        // during the pause, and the child goes on (SIGCONT) well after its deadline: it reads the answer.
        Response slow = Response::json(200, QJsonObject{{u"arrived"_qs, true}});
        slow.delayMs = 300;
        m_service->script(u"/paused"_qs, slow);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kPausedChild), m_service->baseURL() + u"/paused"_qs);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {u"childAsksOnce"_qs});
        QVERIFY(child.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requests().size(), 1, 10000);
        ::kill(pid_t(child.processId()), SIGSTOP);
        // The answer goes out 300 ms after the request and waits on the stopped child's socket.
        QTest::qWait(2500);
        ::kill(pid_t(child.processId()), SIGCONT);
        QVERIFY(child.waitForFinished(20000));
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(output.contains("answer: 200 {\"arrived\":true}"), output.constData());
        QVERIFY2(child.exitCode() == 0, output.constData());
    }

    // Runs only as the child of anAnswerThatCameDuringAPauseIsRead.
    void childAsksOnce()
    {
        const QString url = qEnvironmentVariable(kPausedChild);
        if (url.isEmpty())
            QSKIP("runs only as a child");
        auto outcome = std::make_shared<Outcome>();
        m_client->get(get(url, 1000), recordInto(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(outcome), 1, 15000);
        const HttpResponse& response = outcome->response;
        std::printf("answer: %d %s%s\n", response.statusCode.value_or(0), response.body.constData(),
                    qPrintable(response.transportError.value_or(QString())));
        std::fflush(stdout);
    }

    void nonHttpSchemesReadNothing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<QString>>("transportError");
        QTest::newRow("file") << u"file:///etc/hostname"_qs << std::optional<QString>();
        QTest::newRow("data") << u"data:,secret"_qs << std::optional<QString>();
        QTest::newRow("relative") << u"/_edge/tenant_info"_qs << std::optional<QString>(u"unsupported URL"_qs);
    }
    void nonHttpSchemesReadNothing()
    {
        QFETCH(QString, url);
        QFETCH(std::optional<QString>, transportError);
        auto outcome = std::make_shared<Outcome>();
        m_client->get(get(url), recordInto(outcome));
        QTRY_COMPARE(callsOf(outcome), 1);
        QCOMPARE(outcome->response.statusCode, std::nullopt);
        QCOMPARE(outcome->response.transportError, transportError);
        QVERIFY(outcome->response.body.isEmpty());
    }

    void startsFromManyThreadsAtOnce()
    {
        std::vector<std::shared_ptr<Outcome>> outcomes;
        std::vector<std::future<void>> starters;
        for (int i = 0; i < 16; ++i) {
            outcomes.push_back(std::make_shared<Outcome>());
            starters.push_back(std::async(std::launch::async, [this, outcome = outcomes.back()] {
                m_client->get(get(m_service->baseURL() + u"/_edge/tenant_info"_qs), recordInto(outcome));
            }));
        }
        // And from the main thread, while the others hand theirs over.
        for (int i = 0; i < 4; ++i) {
            outcomes.push_back(std::make_shared<Outcome>());
            m_client->get(get(m_service->baseURL() + u"/_edge/tenant_info"_qs), recordInto(outcomes.back()));
        }
        for (auto& starter : starters)
            starter.get();
        for (const auto& outcome : outcomes) {
            QTRY_COMPARE(callsOf(outcome), 1);
            QCOMPARE(outcome->thread, QThread::currentThread());
            QCOMPARE(outcome->response.statusCode, 200);
        }
        QCOMPARE(m_service->requests().size(), 20);
    }

    // A background caller waits on its own thread while the main thread's event loop runs the exchange, and two
    // such waits at once are both answered; the main thread is never the one that waits.
    void answersBackgroundWaitersWhileTheMainThreadRuns()
    {
        Response slow = Response::json(200, QJsonObject{{u"slow"_qs, true}});
        slow.delayMs = 200;
        m_service->script(u"/slow"_qs, slow);
        m_service->script(u"/quick"_qs, Response::json(200, QJsonObject{{u"quick"_qs, true}}));
        const auto wait = [this](const QString& path) {
            return std::async(std::launch::async, [this, path] {
                auto done = std::make_shared<QSemaphore>();
                auto outcome = std::make_shared<Outcome>();
                auto record = recordInto(outcome);
                m_client->get(get(m_service->baseURL() + path), [done, record](const HttpResponse& response) {
                    record(response);
                    done->release();
                });
                return done->tryAcquire(1, 5000) ? outcome->response.body : QByteArray("no answer");
            });
        };
        auto slowAnswer = wait(u"/slow"_qs);
        auto quickAnswer = wait(u"/quick"_qs);
        const auto ready = [](auto& future) {
            return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
        QTRY_VERIFY(ready(slowAnswer) && ready(quickAnswer));
        QCOMPARE(slowAnswer.get(), QByteArrayLiteral("{\"slow\":true}"));
        QCOMPARE(quickAnswer.get(), QByteArrayLiteral("{\"quick\":true}"));
    }

    void shuttingDownCompletesWhatIsInFlight()
    {
        Response trickle;
        trickle.trickle = true;
        m_service->script(u"/slow"_qs, trickle);
        auto outcome = std::make_shared<Outcome>();
        m_client->get(get(m_service->baseURL() + u"/slow"_qs), recordInto(outcome));
        QTRY_COMPARE(m_service->requests().size(), 1);
        // Handed over but not started yet: the main thread's event loop has not had a turn since.
        auto queued = std::make_shared<Outcome>();
        m_client->get(get(m_service->baseURL() + u"/slow"_qs), recordInto(queued));
        m_client.reset();
        for (const auto& ended : {outcome, queued}) {
            QCOMPARE(callsOf(ended), 1);
            QCOMPARE(ended->response.transportError, u"cancelled"_qs);
        }
        QTest::qWait(30);
        QCOMPARE(callsOf(queued), 1);
        QCOMPARE(m_service->requests().size(), 1);
    }

private:
    std::unique_ptr<AtlassianService> m_service;
    std::unique_ptr<QtHttpClient> m_client;
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
