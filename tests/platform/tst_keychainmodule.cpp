// SPDX-License-Identifier: GPL-3.0-or-later
// The program's QtKeychain store, which loads the real one from Orvalin's keyring module on first use, against
// the test desktop's keyring: a module that is missing or not this build's, the calls through the loaded
// module, and the desktop store that loads it only where the session needs QtKeychain.
#include "platform/linux/DesktopSecretStore.h"
#include "platform/linux/ModuleKeychainStore.h"
#include "platform/linux/SecretServiceStore.h"
#include "tests/support/ModuleChecks.h"

#include <QRegularExpression>
#include <QTest>

#include <future>
#include <optional>

using namespace std::chrono_literals;
using ModuleChecks::isMapped;
using ModuleChecks::Reports;

namespace {
const QString kModule = QStringLiteral(ORVALIN_KEYCHAIN_MODULE);
const QString kUnavailable = QStringLiteral("Orvalin's keyring module could not be loaded (");
const QString kService = QStringLiteral("org.orvalin.test-keyring-module");
const QString kAccount = QStringLiteral("module-account");
const SecretRead kNotStored{SecretRead::Status::notStored, {}};

// Sets one environment variable for a scope, and puts back what was there.
class ScopedEnvironment final {
public:
    ScopedEnvironment(const char* name, const QByteArray& value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_saved = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_saved)
            qputenv(m_name, *m_saved);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_saved;
};

} // namespace

class TestKeychainModule final : public QObject {
    Q_OBJECT

    // Orvalin's own Secret Service store, to see what reached the desktop's keyring.
    std::unique_ptr<SecretServiceStore> m_keyring;

private Q_SLOTS:
    void initTestCase() { m_keyring = std::make_unique<SecretServiceStore>(); }
    void init() { m_keyring->remove(kService, kAccount); }
    void cleanupTestCase()
    {
        m_keyring->remove(kService, kAccount);
        m_keyring.reset();
    }

    // Runs first, while no test has loaded the module into this process yet.
    void readsAndWritesTheKeyringThroughTheLoadedModule()
    {
        Reports reports;
        ModuleKeychainStore store(kModule, reports.reporter(), 30s);
        QVERIFY(!isMapped(QStringLiteral("liborvalin-keychain.so")));
        QVERIFY(!isMapped(QStringLiteral("libqt6keychain.so")));

        // From a thread of its own, as the keyring queue's.
        auto calls = std::async(std::launch::async, [&store] {
            const bool written = store.write(kService, kAccount, QByteArrayLiteral("t\xc3\xb6ken-through-module"));
            return std::make_pair(written, store.read(kService, kAccount));
        });
        const auto [written, read] = calls.get();
        QVERIFY(written);
        QCOMPARE(read, (SecretRead{SecretRead::Status::found, QByteArrayLiteral("t\xc3\xb6ken-through-module")}));
        QVERIFY(isMapped(QStringLiteral("liborvalin-keychain.so")));
        QVERIFY(isMapped(QStringLiteral("libqt6keychain.so")));
        // The item is the desktop keyring's, which Orvalin's own store reads too.
        QCOMPARE(m_keyring->read(kService, kAccount),
                 (SecretRead{SecretRead::Status::found, QByteArrayLiteral("t\xc3\xb6ken-through-module")}));
        QCOMPARE(store.stored(kService, kAccount), SecretRead::Status::found);

        QVERIFY(m_keyring->write(kService, kAccount, QByteArrayLiteral("written-elsewhere")));
        QCOMPARE(store.read(kService, kAccount),
                 (SecretRead{SecretRead::Status::found, QByteArrayLiteral("written-elsewhere")}));
        store.remove(kService, kAccount);
        QCOMPARE(store.read(kService, kAccount), kNotStored);
        QCOMPARE(store.stored(kService, kAccount), SecretRead::Status::notStored);
        QCOMPARE(m_keyring->read(kService, kAccount), kNotStored);
        QCOMPARE(reports.taken(), QStringList());
    }

    void anUnloadableModuleIsAnUnavailableKeyring_data()
    {
        ModuleChecks::addRefusedModuleRows(u"liborvalin-keychain.so"_qs, QStringLiteral(ORVALIN_KEYCHAIN_MODULE_STAMP),
                                           QStringLiteral(ORVALIN_TEST_STALE_MODULE), "no store in it",
                                           QStringLiteral(ORVALIN_TEST_STORELESS_MODULE),
                                           u"orvalin_keychain_module_create"_qs);
    }
    void anUnloadableModuleIsAnUnavailableKeyring()
    {
        QFETCH(QString, module);
        QFETCH(QString, reason);
        ModuleChecks::RefusalFolder refused(module);
        QVERIFY(refused.isReady());

        Reports reports;
        ModuleKeychainStore store(refused.module, reports.reporter(), 30s);
        QTest::ignoreMessage(
            QtCriticalMsg,
            QRegularExpression(u"^ModuleKeychainStore: Orvalin's keyring module could not be loaded "_qs));
        // Tried once, here, from the keyring queue's kind of thread.
        QCOMPARE(std::async(std::launch::async, [&store] { return store.read(kService, kAccount); }).get(),
                 SecretRead());
        ModuleChecks::refusal(reports.taken(), kUnavailable, refused.module, reason);
        if (QTest::currentTestFailed())
            return;

        // A working module put in its place afterwards is not picked up: nothing is tried again, and a token
        // stored by another program is not read.
        QVERIFY(refused.putInPlace(kModule));
        QVERIFY(m_keyring->write(kService, kAccount, QByteArrayLiteral("stored-before")));
        QVERIFY(!store.write(kService, kAccount, QByteArrayLiteral("never-stored")));
        QCOMPARE(store.read(kService, kAccount), SecretRead());
        QCOMPARE(store.stored(kService, kAccount), SecretRead::Status::unavailable);
        store.remove(kService, kAccount);
        QCOMPARE(m_keyring->read(kService, kAccount),
                 (SecretRead{SecretRead::Status::found, QByteArrayLiteral("stored-before")}));
        QCOMPARE(reports.taken().size(), 1);
    }

    // The keyring module is not needed where Orvalin speaks the Secret Service itself: its absence goes
    // unnoticed there, and makes the keyring unavailable where QtKeychain's route is taken.
    void theDesktopStoreLoadsTheModuleOnlyForQtKeychain_data()
    {
        QTest::addColumn<QByteArray>("backend");
        QTest::addColumn<bool>("throughQtKeychain");
        QTest::newRow("the Secret Service") << QByteArrayLiteral("libsecret") << false;
        QTest::newRow("KWallet") << QByteArrayLiteral("kwallet5") << true;
    }
    void theDesktopStoreLoadsTheModuleOnlyForQtKeychain()
    {
        QFETCH(QByteArray, backend);
        QFETCH(bool, throughQtKeychain);
        const QString missing = u"/nonexistent/liborvalin-keychain.so"_qs;
        const ScopedEnvironment chosen("QTKEYCHAIN_BACKEND", backend);
        Reports reports;
        DesktopSecretStore store(missing, reports.reporter(), 30s);
        if (throughQtKeychain)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^ModuleKeychainStore: "_qs));
        const bool written = store.write(kService, kAccount, QByteArrayLiteral("desktop-token"));
        const SecretRead read = store.read(kService, kAccount);
        const SecretRead::Status stored = store.stored(kService, kAccount);
        if (throughQtKeychain) {
            QVERIFY(!written);
            QCOMPARE(read, SecretRead());
            QCOMPARE(stored, SecretRead::Status::unavailable);
            QCOMPARE(reports.taken(), QStringList{kUnavailable + missing + u" does not exist)"_qs});
            QCOMPARE(m_keyring->read(kService, kAccount), kNotStored);
        } else {
            QVERIFY(written);
            QCOMPARE(read, (SecretRead{SecretRead::Status::found, QByteArrayLiteral("desktop-token")}));
            QCOMPARE(stored, SecretRead::Status::found);
            QCOMPARE(reports.taken(), QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestKeychainModule)
#include "tst_keychainmodule.moc"
