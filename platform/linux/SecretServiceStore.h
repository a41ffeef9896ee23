// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SecretStore.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QDeadlineTimer;
class SecretSessionCipher;

// The desktop's Secret Service (GNOME Keyring, KeePassXC, KWallet's bridge) spoken to directly over the session
// bus. Items are those QtKeychain's libsecret backend writes (schema org.qt.keychain: attributes user, server
// and type), so tokens stored by either stay readable by the other. One transfer session is opened on first use
// and kept; secrets cross the bus encrypted unless the service offers only plain transfer. Every call blocks
// its thread, the keyring queue's, until the service answered, a prompt was answered or the deadline passed.
class SecretServiceStore final : public SecretStore {
public:
    /// How long one keyring operation may take, an unlock prompt included, before it counts as failed.
    static constexpr std::chrono::milliseconds defaultDeadline{30000};

    explicit SecretServiceStore(std::chrono::milliseconds deadline = defaultDeadline);
    ~SecretServiceStore() override;

    bool write(const QString& service, const QString& account, const QByteArray& secret) override;
    SecretRead read(const QString& service, const QString& account) override;
    /// Reads an item that is unlocked; one in a locked collection is unavailable, with no prompt shown.
    SecretRead readWithoutPrompt(const QString& service, const QString& account) override;
    void remove(const QString& service, const QString& account) override;
    /// Found by a search alone: no transfer session, no unlock prompt, and a locked item counts as stored.
    SecretRead::Status stored(const QString& service, const QString& account) override;

    /// The transfer algorithm of the session this store keeps open; empty while none is.
    QString sessionAlgorithm() const;
    /// Whether a Secret Service is on the session bus or can be started by it.
    static bool offered();

private:
    enum class Outcome { done, failed, noSession };
    bool openSession(const QDeadlineTimer& deadline);
    void dropSession();
    std::optional<QByteArray> secretOf(const QString& item, const QDeadlineTimer& deadline);
    SecretRead readLocked(const QString& service, const QString& account, const QDeadlineTimer& deadline,
                          bool mayUnlock = true);
    Outcome writeLocked(const QString& service, const QString& account, const QByteArray& secret,
                        const QDeadlineTimer& deadline);

    std::chrono::milliseconds m_deadline;
    mutable QMutex m_mutex;
    QString m_session;
    QString m_algorithm;
    std::unique_ptr<SecretSessionCipher> m_cipher;
    struct FoundItem {
        QString path;
        bool base64 = false;
    };
    // The item each (service, account) was last read from.
    QHash<QString, FoundItem> m_found;
};
