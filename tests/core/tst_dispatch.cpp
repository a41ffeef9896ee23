// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Dispatch.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

class TestDispatch final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void toMainIsDeferredOnMainThread();
    void toMainFromWorkerRunsOnMainThread();
    void toMainWithContextIsDroppedWhenContextGoes();
    void toBackgroundRunsOffMainThread();
};

void TestDispatch::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestDispatch::toMainIsDeferredOnMainThread()
{
    QVERIFY(Dispatch::isMainThread());
    bool ran = false;
    Dispatch::toMain([&ran] { ran = true; });
    QVERIFY(!ran);
    QTRY_VERIFY(ran);
}

void TestDispatch::toMainFromWorkerRunsOnMainThread()
{
    std::atomic<QThread*> ranOn = nullptr;
    bool workerSawMain = true;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        workerSawMain = Dispatch::isMainThread();
        Dispatch::toMain([&ranOn] { ranOn = QThread::currentThread(); });
    }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QVERIFY(!workerSawMain);
    QTRY_COMPARE(ranOn.load(), QCoreApplication::instance()->thread());
}

void TestDispatch::toMainWithContextIsDroppedWhenContextGoes()
{
    int runs = 0;
    auto kept = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    Dispatch::toMain(kept.get(), [&runs] { runs += 1; });
    Dispatch::toMain(gone.get(), [&runs] { runs += 10; });
    gone.reset();
    QTRY_COMPARE(runs, 1);
    QCOMPARE(runs, 1);
}

void TestDispatch::toBackgroundRunsOffMainThread()
{
    std::atomic<int> state = 0; // 1: ran on a worker, 2: ran on the main thread
    Dispatch::toBackground([&state] { state = Dispatch::isMainThread() ? 2 : 1; });
    QTRY_COMPARE(state.load(), 1);
}

QTEST_GUILESS_MAIN(TestDispatch)
#include "tst_dispatch.moc"
