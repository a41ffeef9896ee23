// SPDX-License-Identifier: GPL-3.0-or-later
// The fetches of a list: a few at a time, the outcomes in the order of the list whatever order they finish in.
#include "enrichment/FetchQueue.h"

#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestFetchQueue final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void atMostParallelAtATime_data();
    void atMostParallelAtATime();
    void jobsThatFinishAtOnce();
    void noJobs();
    void doneTwiceCountsOnce();
};

void TestFetchQueue::atMostParallelAtATime_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("parallel");
    QTest::newRow("ten, six at a time") << 10 << 6;
    QTest::newRow("three, fewer than six") << 3 << 6;
    QTest::newRow("one at a time") << 4 << 1;
}

void TestFetchQueue::atMostParallelAtATime()
{
    QFETCH(int, jobs);
    QFETCH(int, parallel);
    int running = 0;
    int mostRunning = 0;
    QStringList started;
    QList<FetchQueue::Job> list;
    for (int n = 0; n < jobs; ++n) {
        list.append([n, jobs, &running, &mostRunning, &started](FetchQueue::Done done) {
            ++running;
            mostRunning = std::max(mostRunning, running);
            started.append(QString::number(n));
            // Later jobs finish first, so the outcomes arrive out of order.
            QTimer::singleShot((jobs - n) * 5, [n, done, &running] {
                --running;
                if (n % 3 == 1)
                    done({std::nullopt, u"HTTP 404 for %1"_s.arg(n)});
                else
                    done({u"item %1"_s.arg(n), std::nullopt});
            });
        });
    }
    std::optional<QList<FetchQueue::Outcome>> outcomes;
    int finishedCalls = 0;
    FetchQueue::run(
        list,
        [&](const QList<FetchQueue::Outcome>& all) {
            ++finishedCalls;
            outcomes = all;
        },
        parallel);
    QTRY_VERIFY(outcomes);
    QCOMPARE(finishedCalls, 1);
    QCOMPARE(mostRunning, std::min(jobs, parallel));
    QCOMPARE(started.size(), jobs);
    QCOMPARE(started.front(), u"0"_s);
    QCOMPARE(outcomes->size(), jobs);
    for (int n = 0; n < jobs; ++n) {
        if (n % 3 == 1)
            QCOMPARE(outcomes->at(n), (FetchQueue::Outcome{std::nullopt, u"HTTP 404 for %1"_s.arg(n)}));
        else
            QCOMPARE(outcomes->at(n), (FetchQueue::Outcome{u"item %1"_s.arg(n), std::nullopt}));
    }
}

void TestFetchQueue::jobsThatFinishAtOnce()
{
    // A job may know its answer without waiting; the others are still started, none twice.
    QList<FetchQueue::Job> list;
    int starts = 0;
    for (int n = 0; n < 8; ++n)
        list.append([n, &starts](FetchQueue::Done done) {
            ++starts;
            done({QString::number(n), std::nullopt});
        });
    QList<FetchQueue::Outcome> outcomes;
    int finishedCalls = 0;
    FetchQueue::run(list, [&](const QList<FetchQueue::Outcome>& all) {
        ++finishedCalls;
        outcomes = all;
    });
    QCOMPARE(finishedCalls, 1);
    QCOMPARE(starts, 8);
    QCOMPARE(outcomes.size(), 8);
    QCOMPARE(outcomes.at(7).displayText, u"7"_s);
}

void TestFetchQueue::noJobs()
{
    int finishedCalls = 0;
    FetchQueue::run({}, [&](const QList<FetchQueue::Outcome>& all) {
        ++finishedCalls;
        QVERIFY(all.isEmpty());
    });
    QCOMPARE(finishedCalls, 1);
}

void TestFetchQueue::doneTwiceCountsOnce()
{
    std::optional<FetchQueue::Done> first;
    QList<FetchQueue::Job> list{[&first](FetchQueue::Done done) { first = done; },
                                [](FetchQueue::Done done) { QTimer::singleShot(20, [done] {
                                                                done({u"b"_s, {}});
                                                            }); }};
    int finishedCalls = 0;
    FetchQueue::run(list, [&](const QList<FetchQueue::Outcome>&) { ++finishedCalls; });
    QVERIFY(first);
    (*first)({u"a"_s, {}});
    (*first)({u"a again"_s, {}});
    QCOMPARE(finishedCalls, 0);
    QTRY_COMPARE(finishedCalls, 1);
}

QTEST_GUILESS_MAIN(TestFetchQueue)
#include "tst_fetchqueue.moc"
