// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "platform/linux/DesktopSecretStore.h"
#include "platform/linux/KeychainSecretStore.h"
#include "platform/linux/SecretServiceStore.h"
#include "tests/support/KeyringCalls.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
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

Q_DECLARE_METATYPE(DesktopSecretStore::Route)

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

// A Secret Service whose search answers are garbled (two strings where two lists of object paths belong) and
// which refuses every other call. It answers on this process's connection to the child's private bus.
class GarbledKeyring final : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusConnection bus = connection;
        if (message.member() == QStringLiteral("SearchItems"))
            bus.send(message.createReply({QStringLiteral("/org/freedesktop/secrets/collection/login/1"),
                                          QStringLiteral("/org/freedesktop/secrets/collection/login/2")}));
        else
            bus.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("garbled keyring")));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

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
// What secret-tool lists for one of Orvalin's items: label, attributes and secret, one per line, sorted.
QStringList listingFor(const QString& account)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--unlock"), QStringLiteral("user"),
                account, QStringLiteral("server"), AppInfo::keychainService});
    if (!tool.waitForFinished(10000))
        return {};
    const QString listing = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    QStringList lines;
    for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        // The item's path and times differ from item to item.
        if (line.startsWith(u'[') || line.startsWith(u"created"_qs) || line.startsWith(u"modified"_qs))
            continue;
        lines.append(QString(line).replace(account, u"ACCOUNT"_qs));
    }
    lines.sort();
    return lines;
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
// KDE's wallet daemon as Orvalin asks it, without opening a wallet: enabled, its wallets, the one QtKeychain
// would open.
class WalletStandIn final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWallet")
public:
    QStringList names;

public Q_SLOTS:
    bool isEnabled() { return true; }
    QStringList wallets() { return names; }
    QString networkWallet() { return QStringLiteral("kdewallet"); }
};

class TestSecretService final : public QObject {
    Q_OBJECT

    std::unique_ptr<SecretServiceStore> m_store;
    std::unique_ptr<KeyringQueue> m_queue;
    // QtKeychain's libsecret backend, as Orvalin's earlier releases store tokens.
    std::unique_ptr<KeychainSecretStore> m_keychain;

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
        // An unlock dialog nobody answers costs the keyring deadline per call as well.
        const auto deadline = mode == QStringLiteral("hung")         ? 800ms
                              : mode == QStringLiteral("unanswered") ? 1500ms
                                                                     : SecretServiceStore::defaultDeadline;
        m_store = std::make_unique<SecretServiceStore>(deadline);
        m_queue = std::make_unique<KeyringQueue>(*m_store, mode.isEmpty() ? KeyringQueue::defaultDeadline : 3s);
        if (!mode.isEmpty())
            return;
        m_keychain = std::make_unique<KeychainSecretStore>();
        remove(AppInfo::keychainAccount);
        remove(AppInfo::keychainAccountConfluence);
    }

    // A test that failed half-way leaves no items behind for the next one.
    void init()
    {
        if (!m_keychain)
            return;
        m_store->remove(AppInfo::keychainService, AppInfo::keychainAccount);
        m_store->remove(AppInfo::keychainService, AppInfo::keychainAccountConfluence);
    }

    void cleanupTestCase()
    {
        m_queue.reset();
        m_store.reset();
        m_keychain.reset();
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

    // Whether a token is there is told by a search: no transfer session is opened for it (so nothing of the
    // keyring's encryption is loaded), whichever way the item was stored.
    void tellsAStoredTokenWithoutReadingIt()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        using Status = KeyringQueue::TokenRead::Status;
        SecretServiceStore fresh;
        QCOMPARE(fresh.stored(AppInfo::keychainService, AppInfo::keychainAccount), SecretRead::Status::notStored);
        QCOMPARE(KeyringCalls::check(*m_queue, AppInfo::keychainAccount), Status::notStored);
        QVERIFY(m_keychain->write(AppInfo::keychainService, AppInfo::keychainAccount, "as-text"));
        QVERIFY(m_keychain->write(AppInfo::keychainService, AppInfo::keychainAccountConfluence, "raw\xff-bytes"));
        QCOMPARE(storedFor(AppInfo::keychainAccountConfluence).second, u"base64"_qs);
        QCOMPARE(fresh.stored(AppInfo::keychainService, AppInfo::keychainAccount), SecretRead::Status::found);
        QCOMPARE(fresh.stored(AppInfo::keychainService, AppInfo::keychainAccountConfluence), SecretRead::Status::found);
        QCOMPARE(KeyringCalls::check(*m_queue, AppInfo::keychainAccount), Status::found);
        QCOMPARE(fresh.sessionAlgorithm(), QString());
        m_keychain->remove(AppInfo::keychainService, AppInfo::keychainAccountConfluence);
        QCOMPARE(fresh.stored(AppInfo::keychainService, AppInfo::keychainAccountConfluence),
                 SecretRead::Status::notStored);
        QCOMPARE(fresh.stored(AppInfo::keychainService, AppInfo::keychainAccount), SecretRead::Status::found);
        m_keychain->remove(AppInfo::keychainService, AppInfo::keychainAccount);
    }

    void theStoreWorksFromAnyThread()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        SecretServiceStore* store = m_store.get();
        auto saved = std::async(std::launch::async, [store] {
            const bool ok = store->write(AppInfo::keychainService, AppInfo::keychainAccountConfluence, "from-a-worker");
            return std::make_pair(ok, store->read(AppInfo::keychainService, AppInfo::keychainAccountConfluence));
        });
        const auto [ok, read] = saved.get();
        QVERIFY(ok);
        QCOMPARE(read, (SecretRead{SecretRead::Status::found, QByteArrayLiteral("from-a-worker")}));
        remove(AppInfo::keychainAccountConfluence);
    }

    void secretsCrossTheBusEncrypted()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        SecretServiceStore fresh;
        QCOMPARE(fresh.sessionAlgorithm(), QString());
        QVERIFY(fresh.write(AppInfo::keychainService, AppInfo::keychainAccount, "sealed-token"));
        QCOMPARE(fresh.sessionAlgorithm(), u"dh-ietf1024-sha256-aes128-cbc-pkcs7"_qs);
        // Each store opens a session of its own, with keys of its own; every one of them reads what the
        // others wrote, whatever the shared number's leading bytes came out as.
        for (int round = 0; round < 40; ++round) {
            SecretServiceStore other;
            QCOMPARE(other.read(AppInfo::keychainService, AppInfo::keychainAccount),
                     (SecretRead{SecretRead::Status::found, QByteArrayLiteral("sealed-token")}));
        }
        fresh.remove(AppInfo::keychainService, AppInfo::keychainAccount);
    }

    void itemsAreThoseQtKeychainWrites_data()
    {
        QTest::addColumn<QByteArray>("secret");
        QTest::newRow("text") << QByteArrayLiteral("ATATT3x-t\xc3\xb6ken==");
        QTest::newRow("bytes that are no UTF-8") << QByteArrayLiteral("raw\xff\xfe-bytes");
    }
    void itemsAreThoseQtKeychainWrites()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        QFETCH(QByteArray, secret);
        const QString ours = AppInfo::keychainAccount;
        const QString theirs = AppInfo::keychainAccountConfluence;
        QVERIFY(m_store->write(AppInfo::keychainService, ours, secret));
        QVERIFY(m_keychain->write(AppInfo::keychainService, theirs, secret));
        // Same label, attributes and stored form, the account aside.
        const QStringList listing = listingFor(ours);
        QVERIFY2(listing.contains(u"schema = org.qt.keychain"_qs), qPrintable(listing.join(u'\n')));
        QCOMPARE(listing, listingFor(theirs));
        m_store->remove(AppInfo::keychainService, ours);
        m_store->remove(AppInfo::keychainService, theirs);
    }

    void eitherStoreReadsAndRemovesWhatTheOtherWrote_data()
    {
        QTest::addColumn<bool>("oursWrites");
        QTest::addColumn<QByteArray>("secret");
        QTest::newRow("QtKeychain writes text, Orvalin reads")
            << false << QByteArrayLiteral("t\xc3\xb6ken-from-before");
        QTest::newRow("QtKeychain writes bytes, Orvalin reads") << false << QByteArrayLiteral("\x01\xff-bytes");
        QTest::newRow("Orvalin writes text, QtKeychain reads") << true << QByteArrayLiteral("t\xc3\xb6ken-from-now");
        QTest::newRow("Orvalin writes bytes, QtKeychain reads") << true << QByteArrayLiteral("\x02\xfe-bytes");
    }
    void eitherStoreReadsAndRemovesWhatTheOtherWrote()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        QFETCH(bool, oursWrites);
        QFETCH(QByteArray, secret);
        SecretStore& writer = oursWrites ? static_cast<SecretStore&>(*m_store) : *m_keychain;
        SecretStore& reader = oursWrites ? static_cast<SecretStore&>(*m_keychain) : *m_store;
        const QString account = AppInfo::keychainAccountConfluence;
        QVERIFY(writer.write(AppInfo::keychainService, account, secret));
        QCOMPARE(reader.read(AppInfo::keychainService, account), (SecretRead{SecretRead::Status::found, secret}));
        // Written again with replacement: still one item, with the new secret.
        QVERIFY(writer.write(AppInfo::keychainService, account, secret + "-2"));
        QCOMPARE(itemsFor(account), 1);
        QCOMPARE(reader.read(AppInfo::keychainService, account),
                 (SecretRead{SecretRead::Status::found, secret + "-2"}));
        reader.remove(AppInfo::keychainService, account);
        QCOMPARE(itemsFor(account), 0);
        QCOMPARE(writer.read(AppInfo::keychainService, account), (SecretRead{SecretRead::Status::notStored, {}}));
    }

    void anotherProgramsChangesAreSeen()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        const QString account = AppInfo::keychainAccount;
        QVERIFY(m_keychain->write(AppInfo::keychainService, account, "one"));
        QCOMPARE(m_store->read(AppInfo::keychainService, account), (SecretRead{SecretRead::Status::found, "one"}));
        QVERIFY(m_keychain->write(AppInfo::keychainService, account, "two"));
        QCOMPARE(m_store->read(AppInfo::keychainService, account), (SecretRead{SecretRead::Status::found, "two"}));
        m_keychain->remove(AppInfo::keychainService, account);
        QCOMPARE(m_store->read(AppInfo::keychainService, account), (SecretRead{SecretRead::Status::notStored, {}}));
        QVERIFY(m_keychain->write(AppInfo::keychainService, account, "three"));
        QCOMPARE(m_store->read(AppInfo::keychainService, account), (SecretRead{SecretRead::Status::found, "three"}));
        m_keychain->remove(AppInfo::keychainService, account);
    }

    void theSessionPicksTheKeyringQtKeychainWould_data()
    {
        QTest::addColumn<QByteArrayList>("environment");
        QTest::addColumn<DesktopSecretStore::Route>("route");
        using Route = DesktopSecretStore::Route;
        QTest::newRow("GNOME") << QByteArrayList{"XDG_CURRENT_DESKTOP=GNOME"} << Route::secretService;
        QTest::newRow("no desktop named") << QByteArrayList{} << Route::secretService;
        QTest::newRow("KDE 4") << QByteArrayList{"XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=4"} << Route::keychain;
        QTest::newRow("KWallet asked for") << QByteArrayList{"QTKEYCHAIN_BACKEND=kwallet5"} << Route::keychain;
        // A wallet daemon on the bus (a stand-in) without the wallet: the Secret Service wins, so no
        // wallet-creation window opens during a press. With the wallet, the tokens stored there stay in use.
        QTest::newRow("Plasma 5 without a KDE wallet")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=5", "wallets="} << Route::secretService;
        QTest::newRow("Plasma 5 with its KDE wallet")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=5", "wallets=kdewallet"}
            << Route::keychain;
        QTest::newRow("libsecret asked for in KDE 4")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=4", "QTKEYCHAIN_BACKEND=libsecret"}
            << Route::secretService;
    }
    void theSessionPicksTheKeyringQtKeychainWould()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        QFETCH(QByteArrayList, environment);
        QFETCH(DesktopSecretStore::Route, route);
        const QByteArrayList names{"QTKEYCHAIN_BACKEND", "XDG_CURRENT_DESKTOP", "KDE_SESSION_VERSION",
                                   "DESKTOP_SESSION",    "KDE_FULL_SESSION",    "GNOME_DESKTOP_SESSION_ID"};
        QMap<QByteArray, std::optional<QByteArray>> saved;
        for (const QByteArray& name : names) {
            saved.insert(name, qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData()))
                                                                           : std::nullopt);
            qunsetenv(name.constData());
        }
        WalletStandIn wallet;
        QDBusConnection bus = QDBusConnection::sessionBus();
        bool walletOnTheBus = false;
        for (const QByteArray& pair : environment) {
            const qsizetype equals = pair.indexOf('=');
            if (pair.startsWith("wallets=")) {
                wallet.names = QString::fromUtf8(pair.mid(equals + 1)).split(u',', Qt::SkipEmptyParts);
                QVERIFY(bus.registerObject(u"/modules/kwalletd5"_qs, &wallet, QDBusConnection::ExportAllSlots));
                QVERIFY(bus.registerService(u"org.kde.kwalletd5"_qs));
                walletOnTheBus = true;
                continue;
            }
            qputenv(pair.left(equals).constData(), pair.mid(equals + 1));
        }
        const DesktopSecretStore::Route chosen = DesktopSecretStore::choose();
        if (walletOnTheBus) {
            bus.unregisterService(u"org.kde.kwalletd5"_qs);
            bus.unregisterObject(u"/modules/kwalletd5"_qs);
        }
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
        QCOMPARE(chosen, route);
    }

    void withoutAKeyringNothingIsStored_data()
    {
        QTest::addColumn<QString>("keyring");
        QTest::newRow("no Secret Service on the bus") << QStringLiteral("absent");
        QTest::newRow("a Secret Service that never answers") << QStringLiteral("hung");
        QTest::newRow("no session bus at all") << QStringLiteral("nobus");
        QTest::newRow("gnome-keyring, locked through its D-Bus interface") << QStringLiteral("locked");
        QTest::newRow("a Secret Service with garbled search answers") << QStringLiteral("garbled");
        QTest::newRow("gnome-keyring, locked, its unlock dialog left unanswered") << QStringLiteral("unanswered");
    }
    void withoutAKeyringNothingIsStored()
    {
        if (qEnvironmentVariableIsSet(qPrintable(kChildMode)))
            QSKIP("child run");
        QFETCH(QString, keyring);
        const bool locked = keyring == QStringLiteral("locked") || keyring == QStringLiteral("unanswered");
        const QString prompter = QStringLiteral("/usr/libexec/gcr-prompter");
        if (keyring == QStringLiteral("unanswered") &&
            (qEnvironmentVariableIsEmpty("DISPLAY") || !QFile::exists(prompter)))
            QSKIP("the keyring's own unlock dialog needs gcr-prompter and an X display");
        QTemporaryDir home;
        QTemporaryDir busDir;
        QVERIFY(home.isValid() && busDir.isValid());

        QProcess bus;
        QProcess hung;
        QProcess keyringDaemon;
        QProcess dialog;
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
        if (locked) {
            // A real gnome-keyring on the private bus, unlocked with a password given on its input; the child
            // stores a token, locks the collection through the Secret Service interface and reads again. This
            // bus starts no prompter, so the unlock prompt that the read asks for is dismissed at once; unless
            // the keyring's own dialog (gcr-prompter) runs, which then waits for a password nobody types.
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
            if (keyring == QStringLiteral("unanswered")) {
                dialog.setProcessEnvironment(env);
                dialog.setStandardOutputFile(QProcess::nullDevice());
                dialog.setStandardErrorFile(QProcess::nullDevice());
                dialog.start(prompter, {});
                QVERIFY(dialog.waitForStarted());
            }
        }
        if (keyring == QStringLiteral("hung")) {
            hung.setProcessEnvironment(env);
            hung.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kHungKeyring)});
            QVERIFY(hung.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(hung.canReadLine(), 10000);
        }

        GarbledKeyring garbled;
        const QString garbledBus = QStringLiteral("garbled-keyring");
        if (keyring == QStringLiteral("garbled")) {
            QDBusConnection connection = QDBusConnection::connectToBus(address, garbledBus);
            QVERIFY(connection.isConnected());
            QVERIFY(connection.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &garbled,
                                                     QDBusConnection::SubPath));
            QVERIFY(connection.registerService(QStringLiteral("org.freedesktop.secrets")));
        }

        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childSavesAndLoads")});
        // The event loop runs meanwhile: the garbled keyring answers on it.
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 60000);
        if (keyring == QStringLiteral("garbled"))
            QDBusConnection::disconnectFromBus(garbledBus);
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestSecretService::childSavesAndLoads()"), output.constData());
        QVERIFY2(!output.contains(kSecret.toUtf8()), output.constData());

        if (locked) {
            QVERIFY2(output.contains("locked read: unavailable"), output.constData());
            // The dialog the read gave up on is the keyring's to close: it is still running, and so is the
            // keyring, which aborts when an unlock it is still asking for is dismissed.
            QVERIFY2(keyringDaemon.state() == QProcess::Running,
                     qPrintable(QString::fromUtf8(keyringDaemon.readAllStandardError())));
            QProcess ask;
            ask.setProcessEnvironment(env);
            ask.start(QStringLiteral("dbus-send"),
                      {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                       QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                       QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                       QStringLiteral("string:org.freedesktop.Secret.Service"), QStringLiteral("string:Collections")});
            QVERIFY(ask.waitForFinished(10000));
            QVERIFY2(ask.exitCode() == 0, ask.readAllStandardError().constData());
            QVERIFY2(keyringDaemon.state() == QProcess::Running,
                     qPrintable(QString::fromUtf8(keyringDaemon.readAllStandardError())));
            // The keyring keeps its own (encrypted) file; nothing holds the secret in the clear.
            for (const QString& path : filesUnder(home.path())) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(kSecret.toUtf8()), qPrintable(path));
            }
            keyringDaemon.terminate();
            QVERIFY(keyringDaemon.waitForFinished(5000));
            if (dialog.state() != QProcess::NotRunning) {
                dialog.terminate();
                dialog.waitForFinished(5000);
            }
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
        if (mode == QStringLiteral("locked") || mode == QStringLiteral("unanswered")) {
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
            QCOMPARE(read.problem, KeyringQueue::TokenRead::Problem::locked);
            QCOMPARE(read.token, QString());
            QCOMPARE(m_store->read(AppInfo::keychainService, AppInfo::keychainAccount), SecretRead{});
            // Asked only whether it is there, the keyring says so without an unlock prompt.
            QCOMPARE(KeyringCalls::check(*m_queue, AppInfo::keychainAccount), KeyringQueue::TokenRead::Status::found);
            // Nor can it take a new one or give the old one up.
            QVERIFY(!m_store->write(AppInfo::keychainService, AppInfo::keychainAccount, "other"));
            m_store->remove(AppInfo::keychainService, AppInfo::keychainAccount);
            QCOMPARE(itemsFor(AppInfo::keychainAccount), 1);
            std::fputs("locked read: unavailable\n", stdout);
            std::fflush(stdout);
            QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
            return;
        }
        QVERIFY(!save(kSecret, AppInfo::keychainAccount));
        QVERIFY(!load(AppInfo::keychainAccount));
        // Told apart: no keyring at all is not a locked one, nor one that did not answer.
        const KeyringQueue::TokenRead read = KeyringCalls::load(*m_queue, AppInfo::keychainAccount);
        QCOMPARE(read.status, KeyringQueue::TokenRead::Status::unavailable);
        // A keyring that answers, if in garbled words, is there: as for a locked one, nothing tells more.
        const KeyringQueue::TokenRead::Problem problem =
            mode == QStringLiteral("hung")      ? KeyringQueue::TokenRead::Problem::noAnswer
            : mode == QStringLiteral("garbled") ? KeyringQueue::TokenRead::Problem::locked
                                                : KeyringQueue::TokenRead::Problem::noKeyring;
        QCOMPARE(read.problem, problem);
        if (mode == QStringLiteral("absent") || mode == QStringLiteral("nobus")) {
            // Where no Secret Service is offered, the desktop's store takes QtKeychain's route: it tells the same.
            DesktopSecretStore desktop(800ms);
            QCOMPARE(desktop.read(AppInfo::keychainService, AppInfo::keychainAccount).problem,
                     SecretRead::Problem::noKeyring);
        }
        // Not being able to ask is not "not stored" either: the start-up check opens no Preferences for it.
        QCOMPARE(KeyringCalls::check(*m_queue, AppInfo::keychainAccount), KeyringQueue::TokenRead::Status::unavailable);
        remove(AppInfo::keychainAccount);
        // A generous bound: a hung keyring costs the deadline per call, never more.
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestSecretService)
#include "tst_secretservice.moc"
