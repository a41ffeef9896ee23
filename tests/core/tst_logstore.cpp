// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogStore.h"
#include "tests/support/FakePlatform.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

class TestLogStore final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void logFromManyThreadsAtOnce();
    void linesWithoutAStoreGoNowhere();
    void init();

    void keepsNewest200_data();
    void keepsNewest200();
    void eachChangeIsPublished();
    void formattedAll_data();
    void formattedAll();
    void timeIsHoursMinutesSeconds();
    void backgroundWriteArrivesThroughMainQueue();
    void clearIsDeferredOnMainThread();
    void clearFromBackgroundThread();
    void logIsWrite();
    void mirrorFileOutlivesTheStore();
    void mirrorThatCannotBeOpenedIsSaid();

private:
    std::unique_ptr<FakePlatform> m_platform;
};

void TestLogStore::logFromManyThreadsAtOnce()
{
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(QThread::create([] { log(QStringLiteral("worker")); }));
    for (auto& thread : threads)
        thread->start();
    for (auto& thread : threads)
        QVERIFY(thread->wait(10000));
    // The list belongs to the main thread; the lines reach it there.
    LogStore& store = m_platform->log();
    QCOMPARE(store.thread(), QCoreApplication::instance()->thread());
    QTRY_COMPARE(store.entries().size(), 8);
    QCOMPARE(store.entries().first().message, QStringLiteral("worker"));
}

void TestLogStore::linesWithoutAStoreGoNowhere()
{
    m_platform.reset();
    // No store, no destination: a late line from a worker is dropped, not written into freed memory.
    std::unique_ptr<QThread> worker(QThread::create([] { log(QStringLiteral("late")); }));
    worker->start();
    QVERIFY(worker->wait(10000));
    LogStore store;
    log(QStringLiteral("now"));
    QCOMPARE(store.entries().size(), 1);
    QCOMPARE(store.entries().first().message, QStringLiteral("now"));
}

void TestLogStore::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_platform = std::make_unique<FakePlatform>();
    QCOMPARE(m_platform->log().entries().size(), 0);
}

void TestLogStore::keepsNewest200_data()
{
    QTest::addColumn<int>("writes");
    QTest::addColumn<QString>("oldest");
    QTest::addColumn<QString>("newest");
    QTest::addColumn<qsizetype>("count");

    QTest::newRow("1") << 1 << QStringLiteral("line 1") << QStringLiteral("line 1") << qsizetype(1);
    QTest::newRow("200") << 200 << QStringLiteral("line 1") << QStringLiteral("line 200") << qsizetype(200);
    QTest::newRow("201st drops the oldest")
        << 201 << QStringLiteral("line 2") << QStringLiteral("line 201") << qsizetype(200);
    QTest::newRow("250th leaves 51-250") << 250 << QStringLiteral("line 51") << QStringLiteral("line 250")
                                         << qsizetype(200);
}

void TestLogStore::keepsNewest200()
{
    QFETCH(int, writes);
    QFETCH(QString, oldest);
    QFETCH(QString, newest);
    QFETCH(qsizetype, count);

    LogStore& store = m_platform->log();
    qsizetype largest = 0;
    connect(&store, &LogStore::entriesChanged, this, [&] { largest = std::max(largest, store.entries().size()); });
    for (int i = 1; i <= writes; ++i)
        store.write(QStringLiteral("line ") + QString::number(i));
    QCOMPARE(store.entries().size(), count);
    QCOMPARE(store.entries().first().message, oldest);
    QCOMPARE(store.entries().last().message, newest);
    // Observers never see the list above the cap.
    QCOMPARE(largest, count);
    QCOMPARE(LogStore::maxEntries, qsizetype(200));
    disconnect(&store, &LogStore::entriesChanged, this, nullptr);
}

void TestLogStore::eachChangeIsPublished()
{
    LogStore& store = m_platform->log();
    QSignalSpy spy(&store, &LogStore::entriesChanged);
    store.write(QStringLiteral("a"));
    QCOMPARE(spy.count(), 1);
    store.clear();
    QCOMPARE(spy.count(), 1);
    QTRY_COMPARE(spy.count(), 2);

    // Entries have their own identities.
    store.write(QStringLiteral("same"));
    store.write(QStringLiteral("same"));
    QVERIFY(store.entries().at(0).id != store.entries().at(1).id);
    QVERIFY(!store.entries().at(0).id.isNull());
}

void TestLogStore::formattedAll_data()
{
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("empty log") << QStringList();
    QTest::newRow("one line") << QStringList{QStringLiteral("app: launched (version 0.1.0)")};
    QTest::newRow("three lines") << QStringList{QStringLiteral("enrich: triggered (pasteAfter=true)"),
                                                QStringLiteral("hotkey: registered"), QStringLiteral("x")};
    QTest::newRow("message with line feeds") << QStringList{QStringLiteral("first\nsecond\n"), QStringLiteral("")};
}

void TestLogStore::formattedAll()
{
    QFETCH(QStringList, messages);

    LogStore& store = m_platform->log();
    for (const QString& message : messages)
        store.write(message);
    QStringList lines;
    for (const LogStore::Entry& entry : store.entries())
        lines.append(QStringLiteral("[") + LogStore::formatTime(entry.date) + QStringLiteral("] ") + entry.message);
    const QString all = store.formattedAll();
    QCOMPARE(all, lines.join(QLatin1Char('\n')));
    if (messages.isEmpty())
        QCOMPARE(all, QString());
    else
        QVERIFY(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] ")).match(all).hasMatch());
    if (messages.size() == 1)
        QVERIFY(!all.endsWith(QLatin1Char('\n')));
    if (messages.size() == 2) {
        // A line feed inside a message simply continues on the next line, without a time stamp.
        const QString time = LogStore::formatTime(store.entries().first().date);
        QCOMPARE(all, QStringLiteral("[") + time + QStringLiteral("] first\nsecond\n\n[") +
                          LogStore::formatTime(store.entries().last().date) + QStringLiteral("] "));
        QCOMPARE(store.entries().first().message, QStringLiteral("first\nsecond\n"));
    }
}

void TestLogStore::timeIsHoursMinutesSeconds()
{
    QCOMPARE(LogStore::timeFormatter, QStringLiteral("HH:mm:ss"));
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 3, 7, 999));
    QCOMPARE(LogStore::formatTime(afternoon), QStringLiteral("14:03:07"));
    QCOMPARE(LogStore::formatTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1))), QStringLiteral("00:00:01"));
}

void TestLogStore::backgroundWriteArrivesThroughMainQueue()
{
    LogStore& store = m_platform->log();
    QDateTime before;
    QDateTime after;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        before = QDateTime::currentDateTime();
        log(QStringLiteral("fetchSummary: done"));
        after = QDateTime::currentDateTime();
    }));
    worker->start();
    QVERIFY(worker->wait(10000));
    // Handed over, not appended: nothing shows before the main queue runs.
    QCOMPARE(store.entries().size(), 0);
    QTest::qSleep(30);
    const QDateTime handedOver = QDateTime::currentDateTime();
    QTRY_COMPARE(store.entries().size(), 1);
    const LogStore::Entry& entry = store.entries().first();
    QCOMPARE(entry.message, QStringLiteral("fetchSummary: done"));
    // Stamped when write was called on the worker, not when the main thread appended it.
    QVERIFY(entry.date >= before);
    QVERIFY(entry.date <= after);
    QVERIFY(entry.date < handedOver);
}

void TestLogStore::clearIsDeferredOnMainThread()
{
    LogStore& store = m_platform->log();
    store.write(QStringLiteral("one"));
    store.write(QStringLiteral("two"));
    store.clear();
    QCOMPARE(store.entries().size(), 2);
    // Written in the same turn, after clear() returned: goes with the pending clear.
    store.write(QStringLiteral("three"));
    QCOMPARE(store.entries().size(), 3);
    QTRY_COMPARE(store.entries().size(), 0);
    store.write(QStringLiteral("four"));
    QCOMPARE(store.entries().size(), 1);
}

void TestLogStore::clearFromBackgroundThread()
{
    LogStore& store = m_platform->log();
    store.write(QStringLiteral("one"));
    std::unique_ptr<QThread> worker(QThread::create([&store] { store.clear(); }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QCOMPARE(store.entries().size(), 1);
    QTRY_COMPARE(store.entries().size(), 0);
}

void TestLogStore::logIsWrite()
{
    log(QStringLiteral("app: launched (version 1.2.3)"));
    QCOMPARE(logMessages(), QStringList{QStringLiteral("app: launched (version 1.2.3)")});
}

void TestLogStore::mirrorFileOutlivesTheStore()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("activity.log"));
    {
        // A file that is there already is appended to, never emptied.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("[09:00:00] from an earlier run\n");
    }
    LogStore& store = m_platform->log();
    QVERIFY(store.mirrorTo(path));
    log(QStringLiteral("enrich: triggered (pasteAfter=true)"));
    std::unique_ptr<QThread> worker(QThread::create([] { log(QStringLiteral("keyring: token read")); }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QTRY_COMPARE(store.entries().size(), 3);
    const QString expected =
        QStringLiteral("[09:00:00] from an earlier run\n") + store.formattedAll() + QLatin1Char('\n');
    m_platform.reset();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), expected);
    QVERIFY(
        expected.contains(QStringLiteral("] app: the activity log is also written to ") + path + QLatin1Char('\n')));

    // A new file is the user's alone.
    const QString fresh = dir.filePath(QStringLiteral("fresh.log"));
    LogStore another;
    QVERIFY(another.mirrorTo(fresh));
    QCOMPARE(QFile::permissions(fresh) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
}

void TestLogStore::mirrorThatCannotBeOpenedIsSaid()
{
    LogStore& store = m_platform->log();
    QVERIFY(!store.mirrorTo(QString()));
    QCOMPARE(store.entries().size(), 0);
    QVERIFY(!store.mirrorTo(QStringLiteral("/nonexistent/folder/activity.log")));
    QCOMPARE(store.entries().size(), 1);
    QVERIFY2(store.entries().first().message.startsWith(
                 QStringLiteral("app: cannot also write the activity log to /nonexistent/folder/activity.log (")),
             qPrintable(store.entries().first().message));
    store.write(QStringLiteral("still logged"));
    QCOMPARE(store.entries().size(), 2);
}

QTEST_GUILESS_MAIN(TestLogStore)
#include "tst_logstore.moc"
