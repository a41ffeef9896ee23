// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What a keyring read came to. A keyring that is locked, refuses or does not answer is not the same as one
// that holds no such item: the first asks the user to unlock it, the second to store a token.
struct SecretRead {
    enum class Status { found, notStored, unavailable };
    /// Why a read is unavailable: a keyring that is locked or refused, none at all (nothing owns its name on the
    /// session bus, or there is no session bus), or one that did not answer in time. The user's remedy differs.
    enum class Problem { locked, noKeyring, noAnswer };
    Status status = Status::unavailable;
    QByteArray secret;
    Problem problem = Problem::locked;

    bool operator==(const SecretRead&) const = default;
};

// The desktop's keyring. Calls are synchronous and bounded by a deadline, so they belong on the keyring
// queue's thread, never on the main thread.
class SecretStore {
public:
    SecretStore() = default;
    virtual ~SecretStore() = default;
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    /// Stores the secret for (service, account), replacing any previous one; true when it was stored.
    virtual bool write(const QString& service, const QString& account, const QByteArray& secret) = 0;
    /// The stored secret, or why there is none.
    virtual SecretRead read(const QString& service, const QString& account) = 0;
    /// Removes the secret if there is one; failures are ignored.
    virtual void remove(const QString& service, const QString& account) = 0;
    /// The stored secret when the keyring gives it without asking the user anything (no unlock prompt); a locked
    /// keyring, or one that cannot tell without asking, is unavailable. By default nothing is read.
    virtual SecretRead readWithoutPrompt(const QString& /*service*/, const QString& /*account*/) { return {}; }
    /// Whether a secret is stored for (service, account), without its value (secret stays empty). A keyring
    /// that can tell without unlocking or reading anything says so; by default the secret is read.
    virtual SecretRead::Status stored(const QString& service, const QString& account)
    {
        return read(service, account).status;
    }
};
