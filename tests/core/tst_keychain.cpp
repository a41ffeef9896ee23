// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppInfo.h"
#include "core/Keychain.h"
#include "platform/fake/MemorySecretStore.h"
#include "platform/Platform.h"

#include <QTest>

class TestKeychain final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_store = Platform::installFake<SecretStore, MemorySecretStore>(); }

    void savesExactlyWhatItIsGiven()
    {
        QVERIFY(Keychain::saveToken(QStringLiteral("  t\u00f6ken\n"), AppInfo::keychainAccount));
        const QString item = AppInfo::keychainService + u'/' + AppInfo::keychainAccount;
        QCOMPARE(m_store->calls(), (QStringList{u"remove "_qs + item, u"write "_qs + item}));
        QCOMPARE(m_store->items().value({AppInfo::keychainService, AppInfo::keychainAccount}),
                 QByteArray("  t\xc3\xb6ken\n"));
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), QStringLiteral("t\u00f6ken"));
    }

    void savingTwiceKeepsTheSecond()
    {
        QVERIFY(Keychain::saveToken(u"first"_qs, AppInfo::keychainAccount));
        QVERIFY(Keychain::saveToken(u"second"_qs, AppInfo::keychainAccount));
        QCOMPARE(m_store->items().size(), 1);
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), u"second"_qs);
    }

    void blankTokenLoadsAsEmptyText()
    {
        QVERIFY(Keychain::saveToken(u" \t\n "_qs, AppInfo::keychainAccount));
        const auto loaded = Keychain::loadToken(AppInfo::keychainAccount);
        QVERIFY(loaded.has_value());
        QCOMPARE(*loaded, QString());
    }

    void missingAndDeletedLoadAsNothing()
    {
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), std::nullopt);
        Keychain::deleteToken(AppInfo::keychainAccount); // nothing there: nothing happens
        QVERIFY(Keychain::saveToken(u"t"_qs, AppInfo::keychainAccount));
        Keychain::deleteToken(AppInfo::keychainAccount);
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), std::nullopt);
    }

    void theTwoAccountsAreIndependent()
    {
        QVERIFY(Keychain::saveToken(u"jira"_qs, AppInfo::keychainAccount));
        QVERIFY(Keychain::saveToken(u"wiki"_qs, AppInfo::keychainAccountConfluence));
        Keychain::deleteToken(AppInfo::keychainAccount);
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), std::nullopt);
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccountConfluence), u"wiki"_qs);
    }

    void aFailedSaveLeavesNoOldToken()
    {
        QVERIFY(Keychain::saveToken(u"old"_qs, AppInfo::keychainAccount));
        m_store->setFailingWrites(true);
        QVERIFY(!Keychain::saveToken(u"new"_qs, AppInfo::keychainAccount));
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), std::nullopt);
    }

    void anUnavailableKeyringLoadsNothing()
    {
        m_store->setFailing(true);
        QVERIFY(!Keychain::saveToken(u"t"_qs, AppInfo::keychainAccount));
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), std::nullopt);
    }

    void undecodableBytesLoadAsNothing()
    {
        m_store->seed(AppInfo::keychainService, AppInfo::keychainAccount, QByteArray("ab\xff\xfe"));
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), std::nullopt);
        m_store->seed(AppInfo::keychainService, AppInfo::keychainAccount, QByteArray("ab\xc3"));
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), std::nullopt);
    }

private:
    MemorySecretStore* m_store = nullptr;
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
