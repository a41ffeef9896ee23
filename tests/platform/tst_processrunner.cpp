// SPDX-License-Identifier: GPL-3.0-or-later
// Real child processes: how each way of ending is reported.
#include "platform/linux/QProcessRunner.h"

#include <QtTest>

#include <csignal>

class TestProcessRunner final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportsHowTheChildEnded_data();
    void reportsHowTheChildEnded();
    void unknownProgramIsNotStarted();
};

void TestProcessRunner::reportsHowTheChildEnded_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("standardError");
    QTest::newRow("exit 0") << u"exit 0"_qs << 5000 << true << 0 << false << 0 << QByteArray();
    QTest::newRow("exit 3 with a message")
        << u"echo oops >&2; exit 3"_qs << 5000 << true << 3 << false << 0 << QByteArray("oops\n");
    QTest::newRow("segmentation fault") << u"kill -SEGV $$"_qs << 5000 << false << -1 << false << int(SIGSEGV)
                                        << QByteArray();
    QTest::newRow("killed from outside") << u"kill -KILL $$"_qs << 5000 << false << -1 << false << int(SIGKILL)
                                         << QByteArray();
    QTest::newRow("still running at the deadline")
        << u"exec sleep 30"_qs << 200 << false << -1 << true << 0 << QByteArray();
}

void TestProcessRunner::reportsHowTheChildEnded()
{
    QFETCH(QString, script);
    QFETCH(int, timeoutMs);
    QProcessRunner runner;
    const ProcessResult result = runner.run(u"/bin/sh"_qs, {u"-c"_qs, script}, timeoutMs);
    QVERIFY(result.started);
    QTEST(result.finished, "finished");
    QTEST(result.exitCode, "exitCode");
    QTEST(result.timedOut, "timedOut");
    QTEST(result.signal, "signal");
    QTEST(result.standardError, "standardError");
}

void TestProcessRunner::unknownProgramIsNotStarted()
{
    QProcessRunner runner;
    const ProcessResult result = runner.run(u"/nonexistent/orvalin-no-such-tool"_qs, {}, 2000);
    QVERIFY(!result.started);
    QVERIFY(!result.launchError.isEmpty());
    QVERIFY(!result.timedOut);
    QCOMPARE(result.signal, 0);
}

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_processrunner.moc"
