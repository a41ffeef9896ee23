// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppInfo.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QThreadPool;
class SecretStore;

// The API tokens, kept in the desktop's keyring under the service AppInfo::keychainService (a Data Center
// site's under the site's address, given as service). A keyring
// may be locked with its unlock prompt open for as long as the user takes, so no keyring call ever runs on the
// main thread: requests go to one queue thread, one after another, and each answer comes back on the main
// thread as the request's finished signal. An answer that has not come within the deadline is given as
// "unavailable"; the late answer is then dropped. The queue's thread is started by the first request and ends
// after a short idle, so between presses nothing of the keyring is left running.
class KeyringQueue final : public QObject {
    Q_OBJECT
public:
    /// How long a request may wait for the keyring before it counts as locked.
    static constexpr std::chrono::milliseconds defaultDeadline{30000};

    struct TokenRead {
        enum class Status { found, notStored, unavailable };
        /// Why it is unavailable (see SecretRead::Problem). Past the deadline it counts as locked: an unlock dialog
        /// nobody answered is the usual cause.
        enum class Problem { locked, noKeyring, noAnswer };
        Status status = Status::unavailable;
        /// The stored token with surrounding white space removed (found only).
        QString token;
        Problem problem = Problem::locked;

        bool operator==(const TokenRead&) const = default;
    };

    /// How long the queue's thread waits for the next request before it ends.
    static constexpr std::chrono::milliseconds defaultIdleEnd{2000};

    explicit KeyringQueue(SecretStore& store, std::chrono::milliseconds deadline = defaultDeadline,
                          QObject* parent = nullptr, std::chrono::milliseconds idleEnd = defaultIdleEnd);
    ~KeyringQueue() override;

    /// Reads the token for account; done runs once on context's thread (dropped if context is gone first).
    void loadToken(const QString& account, QObject* context, std::function<void(const TokenRead&)> done,
                   const QString& service = AppInfo::keychainService);
    /// The same, but only when the keyring gives the token without asking the user (no unlock prompt): a locked
    /// keyring answers unavailable.
    void loadTokenWithoutPrompt(const QString& account, QObject* context, std::function<void(const TokenRead&)> done,
                                const QString& service = AppInfo::keychainService);
    /// Whether a token is stored for account, without reading it or asking to unlock the keyring: found,
    /// notStored, or unavailable when the keyring does not answer. done runs once on context's thread.
    void checkToken(const QString& account, QObject* context, std::function<void(TokenRead::Status)> done,
                    const QString& service = AppInfo::keychainService);
    /// Stores the token exactly as given, replacing any previous one; done gets true when it was stored.
    void saveToken(const QString& token, const QString& account, QObject* context, std::function<void(bool)> done,
                   const QString& service = AppInfo::keychainService);
    /// Removes the token if there is one; done runs once it is gone (or failed).
    void deleteToken(const QString& account, QObject* context, std::function<void()> done,
                     const QString& service = AppInfo::keychainService);

    /// Decodes a stored secret: UTF-8 text, trimmed; bytes that are no UTF-8 count as no token.
    static TokenRead decode(const QByteArray& secret);

Q_SIGNALS:
    /// Emitted on the queue's thread when the keyring answered request; received on the main thread.
    void answered(quint64 request, std::shared_ptr<void> value);

private:
    struct Link;
    void load(const QString& account, const QString& service, bool mayPrompt, QObject* context,
              std::function<void(const TokenRead&)> done);
    // Runs work on the queue's thread; its result, or fallback after the deadline, reaches deliver on context's
    // thread exactly once.
    template <class T>
    void enqueue(QObject* context, std::function<T()> work, T fallback, std::function<void(const T&)> deliver);

    SecretStore& m_store;
    std::chrono::milliseconds m_deadline;
    quint64 m_nextRequest = 1;
    // Shared with the work in flight, which outlives the queue when a keyring never answers before quit.
    std::shared_ptr<Link> m_link;
    // One thread at most, so requests run in the order they came; none while there is no work.
    std::unique_ptr<QThreadPool> m_pool;
};
