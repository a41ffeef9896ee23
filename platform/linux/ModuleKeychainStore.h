// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SecretStore.h"

#include <QMutex>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The QtKeychain store of the running program. The real one (KeychainSecretStore) is in Orvalin's keyring
// module, loaded by the first call, on the caller's thread (the keyring queue's): sessions that never need
// QtKeychain do not pay for it and the libraries it brings. When the module cannot be loaded, the keyring
// counts as unavailable: reads say so, writes fail, and the reason is reported once.
class ModuleKeychainStore final : public SecretStore {
public:
    /// Receives the one line written when the module cannot be loaded.
    using Reporter = std::function<void(const QString&)>;

    /// Loads the module from modulePath when first needed (installedModulePath() in the program); each
    /// operation of the loaded store may take up to deadline.
    ModuleKeychainStore(QString modulePath, Reporter report, std::chrono::milliseconds deadline);
    ~ModuleKeychainStore() override;

    /// The module's place relative to the running program: the same in the build tree and under any prefix.
    static QString installedModulePath();

    bool write(const QString& service, const QString& account, const QByteArray& secret) override;
    SecretRead read(const QString& service, const QString& account) override;
    void remove(const QString& service, const QString& account) override;
    SecretRead::Status stored(const QString& service, const QString& account) override;

private:
    /// The store, loading the module on the first call; null when it could not be loaded.
    SecretStore* loadedStore();

    const QString m_modulePath;
    const Reporter m_report;
    const std::chrono::milliseconds m_deadline;
    // Settled once, by whichever thread calls first.
    QMutex m_mutex;
    bool m_settled = false;
    std::unique_ptr<SecretStore> m_store;
};
