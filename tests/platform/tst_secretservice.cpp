// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppInfo.h"
#include "core/Keychain.h"
#include "platform/linux/KeychainSecretStore.h"
#include "platform/Platform.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <future>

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

class TestSecretService final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            return;
        Keychain::deleteToken(AppInfo::keychainAccount);
        Keychain::deleteToken(AppInfo::keychainAccountConfluence);
    }

    void savesLoadsAndDeletesInTheKeyring()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        QVERIFY(Keychain::saveToken(u"first-token"_qs, AppInfo::keychainAccount));
        QVERIFY(Keychain::saveToken(u"  second-t\u00f6ken:x\n"_qs, AppInfo::keychainAccount));
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), u"second-t\u00f6ken:x"_qs);
        QCOMPARE(itemsFor(AppInfo::keychainAccount), 1);

        QVERIFY(Keychain::saveToken(u"wiki-token"_qs, AppInfo::keychainAccountConfluence));
        Keychain::deleteToken(AppInfo::keychainAccount);
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), std::nullopt);
        QCOMPARE(itemsFor(AppInfo::keychainAccount), 0);
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccountConfluence), u"wiki-token"_qs);
        Keychain::deleteToken(AppInfo::keychainAccount); // deleting again does nothing

        QVERIFY(Keychain::saveToken(u"   "_qs, AppInfo::keychainAccount));
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), QString());
        Keychain::deleteToken(AppInfo::keychainAccount);
        Keychain::deleteToken(AppInfo::keychainAccountConfluence);
    }

    void storesTheTokenAsText()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        const QString token = u"ATATT3x-t\u00f6ken=="_qs;
        QVERIFY(Keychain::saveToken(token, AppInfo::keychainAccount));
        QCOMPARE(storedFor(AppInfo::keychainAccount), (QPair<QByteArray, QString>{token.toUtf8(), u"plaintext"_qs}));
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), token);
        Keychain::deleteToken(AppInfo::keychainAccount);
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
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccountConfluence), QString::fromUtf8(token));
        Keychain::deleteToken(AppInfo::keychainAccountConfluence);
        QCOMPARE(itemsFor(AppInfo::keychainAccountConfluence), 0);
    }

    void worksFromABackgroundThread()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        auto saved = std::async(std::launch::async, [] {
            const bool ok = Keychain::saveToken(u"from-a-worker"_qs, AppInfo::keychainAccountConfluence);
            return std::make_pair(ok, Keychain::loadToken(AppInfo::keychainAccountConfluence));
        });
        const auto [ok, loaded] = saved.get();
        QVERIFY(ok);
        QCOMPARE(loaded, u"from-a-worker"_qs);
        Keychain::deleteToken(AppInfo::keychainAccountConfluence);
    }

    void withoutAKeyringNothingIsStored_data()
    {
        QTest::addColumn<QString>("keyring");
        QTest::newRow("no Secret Service on the bus") << QStringLiteral("absent");
        QTest::newRow("a Secret Service that never answers") << QStringLiteral("hung");
        QTest::newRow("no session bus at all") << QStringLiteral("nobus");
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

        // Nothing of the secret, and no file at all, under the child's home and XDG directories.
        QCOMPARE(filesUnder(home.path()), QStringList());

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
        if (mode == QStringLiteral("hung"))
            Platform::install<SecretStore>(std::make_unique<KeychainSecretStore>(800ms));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!Keychain::saveToken(kSecret, AppInfo::keychainAccount));
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), std::nullopt);
        Keychain::deleteToken(AppInfo::keychainAccount);
        // A generous bound: a hung keyring costs the deadline per call, never more.
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestSecretService)
#include "tst_secretservice.moc"
