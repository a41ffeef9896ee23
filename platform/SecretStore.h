// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The desktop's keyring. Calls are synchronous and bounded by a deadline: a keyring that hangs or prompts
// costs at most a few seconds and then counts as a failure.
class SecretStore {
public:
    SecretStore() = default;
    virtual ~SecretStore() = default;
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    /// Stores the secret for (service, account), replacing any previous one; true when it was stored.
    virtual bool write(const QString& service, const QString& account, const QByteArray& secret) = 0;
    /// The stored secret, or nothing on any failure or when there is none.
    virtual std::optional<QByteArray> read(const QString& service, const QString& account) = 0;
    /// Removes the secret if there is one; failures are ignored.
    virtual void remove(const QString& service, const QString& account) = 0;
};
