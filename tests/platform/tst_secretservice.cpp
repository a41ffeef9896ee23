// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "platform/linux/KeychainSecretStore.h"
#include "tests/support/KeyringCalls.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <future>
#include <memory>

using namespace std::chrono_literals;

namespace {
const QString kChildMode = QStringLiteral("ORVALIN_SECRET_CHILD");
const QString kSecret = QStringLiteral("sentinel-5b8e0c7d-token");

// A session bus without any activatable services: no keyring can start on it.
const char* kBusConfig = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                         "<busconfig>\n"
                         "  <type>session</type>\n"
                         "  <listen>unix:dir=%1</listen>\n"
                         "  <auth>EXTERNAL</auth>\n"
                         "  <policy context=\"default\">\n"
                         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                         "    <allow eavesdrop=\"true\"/>\n"
                         "    <allow own=\"*\"/>\n"
                         "  </policy>\n"
                         "</busconfig>\n";

// Owns the Secret Service name and never reads a message: every call to it waits forever.
const char* kHungKeyring = "import dbus, time\n"
                           "bus = dbus.SessionBus()\n"
                           "bus.request_name('org.freedesktop.secrets')\n"
                           "print('ready', flush=True)\n"
                           "time.sleep(120)\n";

QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// How many keyring items Orvalin holds for an account, asked of the Secret Service directly.
int itemsFor(const QString& account)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("user"), account,
                QStringLiteral("server"), AppInfo::keychainService});
    if (!tool.waitForFinished(10000))
        return -1;
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    return int(out.count(QRegularExpression(QStringLiteral("^\\[/"), QRegularExpression::MultilineOption)));
}
// What another program (the desktop's keyring manager, secret-tool) reads for one of Orvalin's items: the
// secret as stored and the item's "type" attribute.
QPair<QByteArray, QString> storedFor(const QString& account)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--unlock"), QStringLiteral("user"),
                account, QStringLiteral("server"), AppInfo::keychainService});
    if (!tool.waitForFinished(10000))
        return {};
    // secret-tool prints the attributes on standard error and the secret line on standard output.
    const QString listing = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    const auto type =
        QRegularExpression(QStringLiteral("^attribute\\.type = (.*)$"), QRegularExpression::MultilineOption)
            .match(listing);
    const auto secret =
        QRegularExpression(QStringLiteral("^secret = (.*)$"), QRegularExpression::MultilineOption).match(listing);
    return {secret.captured(1).toUtf8(), type.captured(1)};
}
} // namespace

// The real Secret Service of the desktop the test runs in (scripts/with-desktop starts a private one), and
// private ones started here for a keyring that is missing, hung or locked.
class TestSecretService final : public QObject {
    Q_OBJECT

    std::unique_ptr<KeychainSecretStore> m_store;
    std::unique_ptr<KeyringQueue> m_queue;

    bool save(const QString& token, const QString& account) { return KeyringCalls::save(*m_queue, token, account); }
    std::optional<QString> load(const QString& account)
    {
        const KeyringQueue::TokenRead read = KeyringCalls::load(*m_queue, account);
        if (read.status != KeyringQueue::TokenRead::Status::found)
            return std::nullopt;
        return read.token;
    }
    void remove(const QString& account) { KeyringCalls::remove(*m_queue, account); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString mode = qEnvironmentVariable(qPrintable(kChildMode));
        // A hung keyring costs its deadline per call; the child keeps that short.
        const auto deadline = mode == QStringLiteral("hung") ? 800ms : KeychainSecretStore::defaultDeadline;
        m_store = std::make_unique<KeychainSecretStore>(deadline);
        m_queue = std::make_unique<KeyringQueue>(*m_store, mode.isEmpty() ? KeyringQueue::defaultDeadline : 3s);
        if (!mode.isEmpty())
            return;
        remove(AppInfo::keychainAccount);
        remove(AppInfo::keychainAccountConfluence);
    }

    void cleanupTestCase()
    {
        m_queue.reset();
        m_store.reset();
    }

    void savesLoadsAndDeletesInTheKeyring()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        QVERIFY(save(u"first-token"_qs, AppInfo::keychainAccount));
        QVERIFY(save(u"  second-t\u00f6ken:x\n"_qs, AppInfo::keychainAccount));
        QCOMPARE(load(AppInfo::keychainAccount), u"second-t\u00f6ken:x"_qs);
        QCOMPARE(itemsFor(AppInfo::keychainAccount), 1);

        QVERIFY(save(u"wiki-token"_qs, AppInfo::keychainAccountConfluence));
        remove(AppInfo::keychainAccount);
        // Not there is "not stored", which the keyring tells apart from "could not ask".
        QCOMPARE(KeyringCalls::load(*m_queue, AppInfo::keychainAccount).status,
                 KeyringQueue::TokenRead::Status::notStored);
        QCOMPARE(itemsFor(AppInfo::keychainAccount), 0);
        QCOMPARE(load(AppInfo::keychainAccountConfluence), u"wiki-token"_qs);
        remove(AppInfo::keychainAccount); // deleting again does nothing

        QVERIFY(save(u"   "_qs, AppInfo::keychainAccount));
        QCOMPARE(load(AppInfo::keychainAccount), QString());
        remove(AppInfo::keychainAccount);
        remove(AppInfo::keychainAccountConfluence);
    }

    void storesTheTokenAsText()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        const QString token = u"ATATT3x-t\u00f6ken=="_qs;
        QVERIFY(save(token, AppInfo::keychainAccount));
        QCOMPARE(storedFor(AppInfo::keychainAccount), (QPair<QByteArray, QString>{token.toUtf8(), u"plaintext"_qs}));
        QCOMPARE(load(AppInfo::keychainAccount), token);
        remove(AppInfo::keychainAccount);
    }

    void readsATokenStoredAsData()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        // How earlier versions stored it: base64 data, marked as such.
        const QByteArray token = QByteArrayLiteral("older-t\xc3\xb6ken-0042");
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"),
                   {QStringLiteral("store"), QStringLiteral("--label=Orvalin"), QStringLiteral("user"),
                    AppInfo::keychainAccountConfluence, QStringLiteral("server"), AppInfo::keychainService,
                    QStringLiteral("type"), QStringLiteral("base64")});
        QVERIFY(tool.waitForStarted(5000));
        tool.write(token.toBase64());
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(storedFor(AppInfo::keychainAccountConfluence),
                 (QPair<QByteArray, QString>{token.toBase64(), u"base64"_qs}));
        QCOMPARE(load(AppInfo::keychainAccountConfluence), QString::fromUtf8(token));
        remove(AppInfo::keychainAccountConfluence);
        QCOMPARE(itemsFor(AppInfo::keychainAccountConfluence), 0);
    }

    void theStoreWorksFromAnyThread()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        KeychainSecretStore* store = m_store.get();
        auto saved = std::async(std::launch::async, [store] {
            const bool ok = store->write(AppInfo::keychainService, AppInfo::keychainAccountConfluence, "from-a-worker");
            return std::make_pair(ok, store->read(AppInfo::keychainService, AppInfo::keychainAccountConfluence));
        });
        const auto [ok, read] = saved.get();
        QVERIFY(ok);
        QCOMPARE(read, (SecretRead{SecretRead::Status::found, QByteArrayLiteral("from-a-worker")}));
        remove(AppInfo::keychainAccountConfluence);
    }

    void withoutAKeyringNothingIsStored_data()
    {
        QTest::addColumn<QString>("keyring");
        QTest::newRow("no Secret Service on the bus") << QStringLiteral("absent");
        QTest::newRow("a Secret Service that never answers") << QStringLiteral("hung");
        QTest::newRow("no session bus at all") << QStringLiteral("nobus");
        QTest::newRow("gnome-keyring, locked through its D-Bus interface") << QStringLiteral("locked");
    }
    void withoutAKeyringNothingIsStored()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        QFETCH(QString, keyring);
        QTemporaryDir home;
        QTemporaryDir busDir;
        QVERIFY(home.isValid() && busDir.isValid());

        QProcess bus;
        QProcess hung;
        QProcess keyringDaemon;
        QString address = QStringLiteral("unix:path=") + busDir.filePath(u"nothing-here"_qs);
        if (keyring != QStringLiteral("nobus")) {
            QFile config(busDir.filePath(u"bus.conf"_qs));
            QVERIFY(config.open(QIODevice::WriteOnly));
            config.write(QString::fromLatin1(kBusConfig).arg(busDir.path()).toUtf8());
            config.close();
            bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                                                      QStringLiteral("--config-file=") + config.fileName()});
            QVERIFY(bus.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 10000);
            address = QString::fromUtf8(bus.readLine()).trimmed();
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString dir = home.filePath(QString::fromLatin1(name));
            QVERIFY(QDir().mkpath(dir));
            env.insert(QString::fromLatin1(name), dir);
        }
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), busDir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(kChildMode, keyring);
        if (keyring == QStringLiteral("locked")) {
            // A real gnome-keyring on the private bus, unlocked with a password given on its input; the child
            // stores a token, locks the collection through the Secret Service interface and reads again. This
            // bus starts no prompter, so the unlock prompt that the read asks for is dismissed at once.
            keyringDaemon.setProcessEnvironment(env);
            keyringDaemon.start(
                QStringLiteral("gnome-keyring-daemon"),
                {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
            QVERIFY(keyringDaemon.waitForStarted());
            keyringDaemon.write("orvalin-test");
            keyringDaemon.closeWriteChannel();
            const auto owned = [&env] {
                QProcess ask;
                ask.setProcessEnvironment(env);
                ask.start(QStringLiteral("dbus-send"),
                          {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                           QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                           QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                           QStringLiteral("string:org.freedesktop.secrets")});
                return ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("true");
            };
            QTRY_VERIFY_WITH_TIMEOUT(owned(), 10000);
        }
        if (keyring == QStringLiteral("hung")) {
            hung.setProcessEnvironment(env);
            hung.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kHungKeyring)});
            QVERIFY(hung.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(hung.canReadLine(), 10000);
        }

        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childSavesAndLoads")});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestSecretService::childSavesAndLoads()"), output.constData());
        QVERIFY2(!output.contains(kSecret.toUtf8()), output.constData());

        if (keyring == QStringLiteral("locked")) {
            QVERIFY2(output.contains("locked read: unavailable"), output.constData());
            // The keyring keeps its own (encrypted) file; nothing holds the secret in the clear.
            for (const QString& path : filesUnder(home.path())) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(kSecret.toUtf8()), qPrintable(path));
            }
            keyringDaemon.terminate();
            QVERIFY(keyringDaemon.waitForFinished(5000));
        } else {
            // Nothing of the secret, and no file at all, under the child's home and XDG directories.
            QCOMPARE(filesUnder(home.path()), QStringList());
        }

        if (hung.state() != QProcess::NotRunning) {
            hung.kill();
            hung.waitForFinished();
        }
        if (bus.state() != QProcess::NotRunning) {
            bus.terminate();
            QVERIFY(bus.waitForFinished(5000));
        }
    }

    // Runs only as the child of withoutAKeyringNothingIsStored.
    void childSavesAndLoads()
    {
        const QString mode = qEnvironmentVariable(qPrintable(kChildMode));
        if (mode.isEmpty())
            QSKIP("runs only as a child");
        QElapsedTimer clock;
        clock.start();
        if (mode == QStringLiteral("locked")) {
            QVERIFY(save(kSecret, AppInfo::keychainAccount));
            QCOMPARE(load(AppInfo::keychainAccount), kSecret);
            QProcess lock;
            lock.start(QStringLiteral("dbus-send"),
                       {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                        QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                        QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                        QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
            QVERIFY(lock.waitForFinished(10000));
            QVERIFY2(lock.exitCode() == 0, lock.readAllStandardError().constData());
            // The token is stored, but a locked keyring cannot give it: that is "unavailable", never "not stored".
            const KeyringQueue::TokenRead read = KeyringCalls::load(*m_queue, AppInfo::keychainAccount);
            QCOMPARE(read.status, KeyringQueue::TokenRead::Status::unavailable);
            QCOMPARE(read.token, QString());
            std::fputs("locked read: unavailable\n", stdout);
            std::fflush(stdout);
            QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
            return;
        }
        QVERIFY(!save(kSecret, AppInfo::keychainAccount));
        QVERIFY(!load(AppInfo::keychainAccount));
        QCOMPARE(KeyringCalls::load(*m_queue, AppInfo::keychainAccount).status,
                 KeyringQueue::TokenRead::Status::unavailable);
        remove(AppInfo::keychainAccount);
        // A generous bound: a hung keyring costs the deadline per call, never more.
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestSecretService)
#include "tst_secretservice.moc"
