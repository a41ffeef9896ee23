// SPDX-License-Identifier: GPL-3.0-or-later
//
// One Orvalin per session, on the session bus the test desktop provides. Each test uses a bus name of its own,
// so an Orvalin running in the same desktop is never involved.
#include "app/SingleInstance.h"
#include "platform/linux/DBusInstanceBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

Q_DECLARE_METATYPE(RemoteRequest)

namespace {
// A session without a bus: nothing can be claimed or sent.
class NoBus final : public InstanceBus {
public:
    std::optional<bool> ownerExists() override { return std::nullopt; }
    Claim claim(Handler) override { return Claim::Unavailable; }
    std::optional<QString> send(RemoteRequest) override { return lastError(); }
    QString lastError() const override { return QStringLiteral("no session bus"); }
};
} // namespace

class TestSingleInstance final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void laterLaunchHandsItsRequestToTheFirst_data();
    void laterLaunchHandsItsRequestToTheFirst();
    void everyLaterLaunchReachesTheFirst();
    void aLaunchBeforeStartReachesTheRunningOne();
    void nameOfAnEndedProcessIsTakenOver();
    void anOwnerWithoutOrvalinsObjectIsUnreachable();
    void otherProgramsCallTheInterface_data();
    void otherProgramsCallTheInterface();
    void withoutABusALockFileKeepsASecondOneOut();
    void withoutABusALockOfADeadProcessIsTakenOver();
    void theLockGoesOnlyInAFolderOfTheUsersAlone_data();
    void theLockGoesOnlyInAFolderOfTheUsersAlone();
    void theDefaultFolderIsTheRuntimeOrTheUsersCache_data();
    void theDefaultFolderIsTheRuntimeOrTheUsersCache();

private:
    struct Outcome {
        SingleInstance::Role role;
        QString error;
    };
    /// A later launch in a process of its own: its own bus connection, on a thread of its own so that this
    /// thread's event loop keeps serving the first instance while the later one waits for its answer.
    Outcome laterLaunch(RemoteRequest request, bool beforeStart = false);

    QString m_service;
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_serial = 0;
};

void TestSingleInstance::initTestCase()
{
    qRegisterMetaType<RemoteRequest>();
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "these tests need the session bus of scripts/with-desktop");
}

void TestSingleInstance::init()
{
    m_service = QStringLiteral("org.orvalin.Test.SingleInstance.p%1.n%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(++m_serial);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

TestSingleInstance::Outcome TestSingleInstance::laterLaunch(RemoteRequest request, bool beforeStart)
{
    std::optional<Outcome> outcome;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        DBusInstanceBus bus(DBusInstanceBus::Connection::Private, m_service);
        if (beforeStart) {
            QString error;
            const auto role = SingleInstance::handToRunning(bus, request, &error);
            outcome = Outcome{role.value_or(SingleInstance::Role::Primary), error};
            return;
        }
        SingleInstance later(bus, m_dir->path());
        const SingleInstance::Role role = later.claim(request);
        outcome = Outcome{role, later.error()};
    }));
    thread->start();
    if (!QTest::qWaitFor([&] { return thread->isFinished(); }, 20000))
        qFatal("a later launch did not finish");
    return *outcome;
}

void TestSingleInstance::laterLaunchHandsItsRequestToTheFirst_data()
{
    QTest::addColumn<RemoteRequest>("request");
    QTest::newRow("enrich and paste") << RemoteRequest::EnrichAndPaste;
    QTest::newRow("enrich clipboard only") << RemoteRequest::EnrichClipboardOnly;
    QTest::newRow("preferences") << RemoteRequest::ShowPreferences;
    QTest::newRow("logs") << RemoteRequest::ShowLogs;
    QTest::newRow("quit") << RemoteRequest::Quit;
}

void TestSingleInstance::laterLaunchHandsItsRequestToTheFirst()
{
    QFETCH(RemoteRequest, request);
    // Each process has its own connection to the bus; two private connections stand for two processes.
    DBusInstanceBus firstBus(DBusInstanceBus::Connection::Private, m_service);
    SingleInstance first(firstBus, m_dir->path());
    QCOMPARE(first.claim(RemoteRequest::ShowPreferences), SingleInstance::Role::Primary);
    QVERIFY(first.reachable());
    QSignalSpy requests(&first, &SingleInstance::requested);

    const auto [role, error] = laterLaunch(request);
    QCOMPARE(role, SingleInstance::Role::HandedOver);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTRY_COMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).value<RemoteRequest>(), request);
}

void TestSingleInstance::everyLaterLaunchReachesTheFirst()
{
    DBusInstanceBus bus(DBusInstanceBus::Connection::Private, m_service);
    SingleInstance first(bus, m_dir->path());
    QCOMPARE(first.claim(RemoteRequest::ShowPreferences), SingleInstance::Role::Primary);
    QSignalSpy requests(&first, &SingleInstance::requested);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(laterLaunch(RemoteRequest::ShowPreferences).role, SingleInstance::Role::HandedOver);
    QTRY_COMPARE(requests.count(), 3);
}

void TestSingleInstance::aLaunchBeforeStartReachesTheRunningOne()
{
    // Nobody runs: the launch goes on to start Orvalin itself.
    QCOMPARE(laterLaunch(RemoteRequest::EnrichAndPaste, true).role, SingleInstance::Role::Primary);

    DBusInstanceBus bus(DBusInstanceBus::Connection::Private, m_service);
    SingleInstance first(bus, m_dir->path());
    QCOMPARE(first.claim(RemoteRequest::ShowPreferences), SingleInstance::Role::Primary);
    QSignalSpy requests(&first, &SingleInstance::requested);
    QCOMPARE(laterLaunch(RemoteRequest::EnrichClipboardOnly, true).role, SingleInstance::Role::HandedOver);
    QTRY_COMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).value<RemoteRequest>(), RemoteRequest::EnrichClipboardOnly);
}

void TestSingleInstance::nameOfAnEndedProcessIsTakenOver()
{
    {
        DBusInstanceBus bus(DBusInstanceBus::Connection::Private, m_service);
        SingleInstance first(bus, m_dir->path());
        QCOMPARE(first.claim(RemoteRequest::ShowPreferences), SingleInstance::Role::Primary);
    }
    // Closing the connection is what the end of a process does, crash or not: the bus frees the name.
    DBusInstanceBus bus(DBusInstanceBus::Connection::Private, m_service);
    QTRY_COMPARE(bus.ownerExists(), std::optional<bool>(false));
    SingleInstance revived(bus, m_dir->path());
    QCOMPARE(revived.claim(RemoteRequest::ShowPreferences), SingleInstance::Role::Primary);
    QVERIFY(revived.reachable());
}

void TestSingleInstance::anOwnerWithoutOrvalinsObjectIsUnreachable()
{
    // Something holds the name but does not serve Orvalin's requests.
    QDBusConnection squatter = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("squatter"));
    QVERIFY(squatter.registerService(m_service));
    const Outcome outcome = laterLaunch(RemoteRequest::EnrichAndPaste);
    QCOMPARE(outcome.role, SingleInstance::Role::Unreachable);
    QVERIFY2(outcome.error.contains(QStringLiteral("/org/orvalin/Orvalin")) ||
                 outcome.error.contains(QStringLiteral("No such object")),
             qPrintable(outcome.error));
    QDBusConnection::disconnectFromBus(QStringLiteral("squatter"));
}

void TestSingleInstance::otherProgramsCallTheInterface_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<RemoteRequest>("request");
    QTest::newRow("EnrichAndPaste") << QStringLiteral("EnrichAndPaste") << RemoteRequest::EnrichAndPaste;
    QTest::newRow("EnrichClipboardOnly") << QStringLiteral("EnrichClipboardOnly") << RemoteRequest::EnrichClipboardOnly;
    QTest::newRow("ShowPreferences") << QStringLiteral("ShowPreferences") << RemoteRequest::ShowPreferences;
    QTest::newRow("ShowLogs") << QStringLiteral("ShowLogs") << RemoteRequest::ShowLogs;
    QTest::newRow("Quit") << QStringLiteral("Quit") << RemoteRequest::Quit;
}

void TestSingleInstance::otherProgramsCallTheInterface()
{
    QFETCH(QString, method);
    QFETCH(RemoteRequest, request);
    DBusInstanceBus bus(DBusInstanceBus::Connection::Private, m_service);
    SingleInstance first(bus, m_dir->path());
    QCOMPARE(first.claim(RemoteRequest::ShowPreferences), SingleInstance::Role::Primary);
    QSignalSpy requests(&first, &SingleInstance::requested);

    // A script with the bus's own command-line client, as a user would write it.
    QProcess call;
    call.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=") + m_service,
                QStringLiteral("/org/orvalin/Orvalin"), QStringLiteral("org.orvalin.Orvalin.") + method});
    QVERIFY(call.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(call.state(), QProcess::NotRunning, 10000);
    QCOMPARE(call.exitCode(), 0);
    QVERIFY2(call.readAllStandardOutput().startsWith("method return"), call.readAllStandardError().constData());
    QTRY_COMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).value<RemoteRequest>(), request);

    // A method the interface does not have is refused, and asks for nothing.
    call.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=") + m_service,
                QStringLiteral("/org/orvalin/Orvalin"), QStringLiteral("org.orvalin.Orvalin.DeleteEverything")});
    QVERIFY(call.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(call.state(), QProcess::NotRunning, 10000);
    QVERIFY(call.exitCode() != 0);
    QTest::qWait(50);
    QCOMPARE(requests.count(), 1);
}

void TestSingleInstance::withoutABusALockFileKeepsASecondOneOut()
{
    NoBus noBus;
    SingleInstance first(noBus, m_dir->path(), QStringLiteral("test.instance"));
    QCOMPARE(first.claim(RemoteRequest::ShowPreferences), SingleInstance::Role::Primary);
    QVERIFY(!first.reachable());
    QCOMPARE(first.error(), QStringLiteral("no session bus"));

    SingleInstance second(noBus, m_dir->path(), QStringLiteral("test.instance"));
    QCOMPARE(second.claim(RemoteRequest::EnrichAndPaste), SingleInstance::Role::Unreachable);
    QCOMPARE(second.error(), QStringLiteral("there is no session bus to reach it (no session bus)"));
}

void TestSingleInstance::withoutABusALockOfADeadProcessIsTakenOver()
{
    // A process that has ended leaves its lock (naming its PID) behind.
    QProcess finished;
    finished.start(QStringLiteral("true"), {});
    QVERIFY(finished.waitForFinished());
    const qint64 deadPid = finished.processId() > 0 ? finished.processId() : 999999;
    {
        QFile lock(m_dir->filePath(QStringLiteral("test.instance.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\norvalin\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    }
    NoBus noBus;
    SingleInstance revived(noBus, m_dir->path(), QStringLiteral("test.instance"));
    QCOMPARE(revived.claim(RemoteRequest::ShowPreferences), SingleInstance::Role::Primary);
}

// Another local user who can create or enter the lock's folder could hold the lock, or swap the file: the lock only
// goes into a folder the user owns that nobody else may enter, made 0700 when it is missing.
void TestSingleInstance::theLockGoesOnlyInAFolderOfTheUsersAlone_data()
{
    QTest::addColumn<QString>("folder"); // below the test's own folder; "" is that folder itself
    QTest::addColumn<int>("mode");       // given to an existing folder; 0 = left missing
    QTest::addColumn<bool>("locks");

    QTest::newRow("private folder") << QString() << 0700 << true;
    QTest::newRow("missing folder is made private") << QStringLiteral("run/orvalin") << 0 << true;
    QTest::newRow("others may enter") << QStringLiteral("shared") << 0755 << false;
    QTest::newRow("others may write") << QStringLiteral("sticky") << 01777 << false;
    QTest::newRow("a link to a private folder") << QStringLiteral("link") << 0700 << false;
    QTest::newRow("a relative path") << QStringLiteral("relative") << 0 << false;
}

void TestSingleInstance::theLockGoesOnlyInAFolderOfTheUsersAlone()
{
    QFETCH(QString, folder);
    QFETCH(int, mode);
    QFETCH(bool, locks);

    QString path = folder.isEmpty() ? m_dir->path() : m_dir->filePath(folder);
    if (folder == QStringLiteral("link")) {
        QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("target"))));
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("target")), path));
    } else if (folder == QStringLiteral("relative")) {
        path = QStringLiteral("orvalin-relative-lock-folder");
    } else if (mode != 0 && !folder.isEmpty()) {
        QVERIFY(QDir().mkdir(path));
    }
    if (mode != 0 && folder != QStringLiteral("link"))
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

    NoBus noBus;
    SingleInstance first(noBus, path, QStringLiteral("test.instance"));
    QCOMPARE(first.claim(RemoteRequest::ShowPreferences), SingleInstance::Role::Primary);
    const QString lockFile = QDir(path).filePath(QStringLiteral("test.instance.lock"));
    QCOMPARE(QFileInfo::exists(lockFile), locks);
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("test.instance.lock"))));
    QVERIFY(!QFileInfo::exists(QStringLiteral("orvalin-relative-lock-folder")));
    if (locks) {
        QCOMPARE(first.error(), QStringLiteral("no session bus"));
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), 0700);
    } else {
        QCOMPARE(first.error(), QStringLiteral("no session bus; no lock file either, as ") + path +
                                    QStringLiteral(" is not a folder of this user's alone"));
    }
}

void TestSingleInstance::theDefaultFolderIsTheRuntimeOrTheUsersCache_data()
{
    QTest::addColumn<QString>("runtime"); // "private", "shared", "relative" or "" (unset)
    QTest::addColumn<bool>("usesRuntime");
    QTest::newRow("private runtime directory") << QStringLiteral("private") << true;
    QTest::newRow("no runtime directory") << QString() << false;
    QTest::newRow("runtime directory others may enter") << QStringLiteral("shared") << false;
    QTest::newRow("relative runtime directory") << QStringLiteral("relative") << false;
}

void TestSingleInstance::theDefaultFolderIsTheRuntimeOrTheUsersCache()
{
    QFETCH(QString, runtime);
    QFETCH(bool, usesRuntime);

    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const QString runtimePath =
        runtime == QStringLiteral("relative") ? QStringLiteral("run") : m_dir->filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("run"))));
    QCOMPARE(::chmod(QFile::encodeName(m_dir->filePath(QStringLiteral("run"))).constData(),
                     runtime == QStringLiteral("shared") ? 0755 : 0700),
             0);
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimePath));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("cache"))));
    const QString chosen = SingleInstance::defaultDirectory();
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("XDG_CACHE_HOME", savedCache);
    if (savedCache.isEmpty())
        qunsetenv("XDG_CACHE_HOME");

    QCOMPARE(chosen, usesRuntime ? runtimePath : m_dir->filePath(QStringLiteral("cache/Orvalin")));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
