// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "platform/fake/MemorySecretStore.h"
#include "tests/support/StalledSecretStore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <optional>

#include <unistd.h>

using namespace std::chrono_literals;
using Status = KeyringQueue::TokenRead::Status;

namespace {
// Notes the thread each read runs on.
class ThreadNotingStore final : public SecretStore {
public:
    bool write(const QString&, const QString&, const QByteArray&) override { return false; }
    SecretRead read(const QString&, const QString&) override
    {
        m_thread = gettid();
        return {SecretRead::Status::notStored, {}};
    }
    void remove(const QString&, const QString&) override {}
    pid_t lastThread() const { return m_thread; }

private:
    std::atomic<pid_t> m_thread = 0;
};
} // namespace

// The keyring queue: every read and write off the main thread, one after another, answers delivered on the
// main thread; a keyring that does not answer in time is reported as unavailable, never as "no token".
class TestKeychain final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<MemorySecretStore>();
        m_queue = std::make_unique<KeyringQueue>(*m_store);
    }

    void cleanup()
    {
        m_queue.reset();
        m_store.reset();
    }

    void savesExactlyWhatItIsGiven()
    {
        QVERIFY(save(QStringLiteral("  t\u00f6ken\n"), AppInfo::keychainAccount));
        const QString item = AppInfo::keychainService + u'/' + AppInfo::keychainAccount;
        QCOMPARE(m_store->calls(), (QStringList{u"remove "_qs + item, u"write "_qs + item}));
        QCOMPARE(m_store->items().value({AppInfo::keychainService, AppInfo::keychainAccount}),
                 QByteArray("  t\xc3\xb6ken\n"));
        QCOMPARE(load(AppInfo::keychainAccount), (TokenRead{Status::found, QStringLiteral("t\u00f6ken")}));
    }

    void savingTwiceKeepsTheSecond()
    {
        QVERIFY(save(u"first"_qs, AppInfo::keychainAccount));
        QVERIFY(save(u"second"_qs, AppInfo::keychainAccount));
        QCOMPARE(m_store->items().size(), 1);
        QCOMPARE(load(AppInfo::keychainAccount), (TokenRead{Status::found, u"second"_qs}));
    }

    void blankTokenLoadsAsEmptyText()
    {
        QVERIFY(save(u" \t\n "_qs, AppInfo::keychainAccount));
        QCOMPARE(load(AppInfo::keychainAccount), (TokenRead{Status::found, QString()}));
    }

    void missingAndDeletedLoadAsNotStored()
    {
        QCOMPARE(load(AppInfo::keychainAccount).status, Status::notStored);
        remove(AppInfo::keychainAccount); // nothing there: nothing happens
        QVERIFY(save(u"t"_qs, AppInfo::keychainAccount));
        remove(AppInfo::keychainAccount);
        QCOMPARE(load(AppInfo::keychainAccount).status, Status::notStored);
    }

    void theTwoAccountsAreIndependent()
    {
        QVERIFY(save(u"jira"_qs, AppInfo::keychainAccount));
        QVERIFY(save(u"wiki"_qs, AppInfo::keychainAccountConfluence));
        remove(AppInfo::keychainAccount);
        QCOMPARE(load(AppInfo::keychainAccount).status, Status::notStored);
        QCOMPARE(load(AppInfo::keychainAccountConfluence), (TokenRead{Status::found, u"wiki"_qs}));
    }

    void aFailedSaveLeavesNoOldToken()
    {
        QVERIFY(save(u"old"_qs, AppInfo::keychainAccount));
        m_store->setFailingWrites(true);
        QVERIFY(!save(u"new"_qs, AppInfo::keychainAccount));
        QCOMPARE(load(AppInfo::keychainAccount).status, Status::notStored);
    }

    void anUnavailableKeyringIsNotAMissingToken()
    {
        m_store->setFailing(true);
        QVERIFY(!save(u"t"_qs, AppInfo::keychainAccount));
        QCOMPARE(load(AppInfo::keychainAccount).status, Status::unavailable);
    }

    void undecodableBytesLoadAsNotStored()
    {
        m_store->seed(AppInfo::keychainService, AppInfo::keychainAccount, QByteArray("ab\xff\xfe"));
        QCOMPARE(load(AppInfo::keychainAccount).status, Status::notStored);
        m_store->seed(AppInfo::keychainService, AppInfo::keychainAccount, QByteArray("ab\xc3"));
        QCOMPARE(load(AppInfo::keychainAccount).status, Status::notStored);
    }

    void requestsAreServedInTheOrderAsked()
    {
        // No waiting between the requests: the load must see the second save, the delete the load's item.
        QStringList events;
        m_queue->saveToken(u"a"_qs, AppInfo::keychainAccount, this, [&events](bool) { events << u"save a"_qs; });
        m_queue->saveToken(u"b"_qs, AppInfo::keychainAccount, this, [&events](bool) { events << u"save b"_qs; });
        m_queue->loadToken(AppInfo::keychainAccount, this,
                           [&events](const TokenRead& read) { events << u"load "_qs + read.token; });
        m_queue->deleteToken(AppInfo::keychainAccount, this, [&events] { events << u"delete"_qs; });
        QVERIFY(events.isEmpty()); // nothing is answered inside the call
        QTRY_COMPARE(events, (QStringList{u"save a"_qs, u"save b"_qs, u"load b"_qs, u"delete"_qs}));
        QCOMPARE(load(AppInfo::keychainAccount).status, Status::notStored);
    }

    void aKeyringThatDoesNotAnswerIsUnavailableAtTheDeadline()
    {
        StalledSecretStore stalled;
        std::optional<TokenRead> answer;
        int answers = 0;
        {
            KeyringQueue queue(stalled, 300ms);
            QElapsedTimer call;
            call.start();
            queue.loadToken(AppInfo::keychainAccount, this, [&](const TokenRead& read) {
                answer = read;
                ++answers;
            });
            // The main thread never waits for the keyring: the call returns with the read still running.
            QVERIFY(stalled.waitForRead());
            QVERIFY(!answer);
            QTRY_VERIFY(answer.has_value());
            QCOMPARE(answer->status, Status::unavailable);
            // The keyring answers after all: too late, and the request was already answered once.
            stalled.release();
            QTest::qWait(50);
            QCOMPARE(answers, 1);
            QCOMPARE(answer->status, Status::unavailable);
        }
        // The queue went while its thread waited on nothing more; releasing the rest ends the test cleanly.
        stalled.release(4);
    }

    void anAnswerForARequesterThatIsGoneIsDropped()
    {
        StalledSecretStore stalled;
        KeyringQueue queue(stalled, 10s);
        bool called = false;
        auto requester = std::make_unique<QObject>();
        queue.loadToken(AppInfo::keychainAccount, requester.get(), [&called](const TokenRead&) { called = true; });
        QVERIFY(stalled.waitForRead());
        requester.reset();
        stalled.release();
        QTest::qWait(50);
        QVERIFY(!called);
    }

    void theQueueHasAThreadOnlyWhileThereIsWork()
    {
        ThreadNotingStore store;
        KeyringQueue queue(store, 10s, nullptr, 100ms);
        for (int round = 0; round < 2; ++round) {
            std::optional<TokenRead> answer;
            queue.loadToken(AppInfo::keychainAccount, this, [&answer](const TokenRead& read) { answer = read; });
            QTRY_VERIFY(answer.has_value());
            const pid_t thread = store.lastThread();
            QVERIFY(thread != gettid());
            // Gone after a short idle, and started again by the next request.
            QTRY_VERIFY(!QFileInfo::exists(u"/proc/self/task/%1"_qs.arg(thread)));
        }
    }

private:
    using TokenRead = KeyringQueue::TokenRead;

    bool save(const QString& token, const QString& account)
    {
        std::optional<bool> saved;
        m_queue->saveToken(token, account, this, [&saved](bool ok) { saved = ok; });
        if (!QTest::qWaitFor([&saved] { return saved.has_value(); }))
            return false;
        return *saved;
    }
    TokenRead load(const QString& account)
    {
        std::optional<TokenRead> read;
        m_queue->loadToken(account, this, [&read](const TokenRead& r) { read = r; });
        if (!QTest::qWaitFor([&read] { return read.has_value(); }))
            return {};
        return read.value_or(TokenRead{});
    }
    void remove(const QString& account)
    {
        bool done = false;
        m_queue->deleteToken(account, this, [&done] { done = true; });
        if (!QTest::qWaitFor([&done] { return done; }))
            qWarning("the keyring queue did not answer");
    }

    std::unique_ptr<MemorySecretStore> m_store;
    std::unique_ptr<KeyringQueue> m_queue;
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
