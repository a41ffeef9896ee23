// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SecretStore.h"

#include <QMutex>
#include <QString>

#include <chrono>
#include <memory>

class KeychainSecretStore;
class SecretServiceStore;

// The keyring of the session Orvalin runs in. Where QtKeychain would keep tokens in KWallet (a Plasma session
// whose wallet daemon has its wallet, KDE 4, or a QtKeychain backend chosen through QTKEYCHAIN_BACKEND), it
// still does, so no token stored there is lost. A Plasma session whose wallet daemon has no wallet yet uses the
// Secret Service when one is there (gnome-keyring often runs beside it), rather than open KDE's wallet-creation
// window in the middle of a press. Everywhere else Orvalin speaks to the Secret Service itself, the same items
// QtKeychain's libsecret backend reads and writes. The choice is made on the first call, on the keyring
// queue's thread, and kept once a keyring was found.
class DesktopSecretStore final : public SecretStore {
public:
    explicit DesktopSecretStore(std::chrono::milliseconds deadline = std::chrono::milliseconds(30000));
    ~DesktopSecretStore() override;

    bool write(const QString& service, const QString& account, const QByteArray& secret) override;
    SecretRead read(const QString& service, const QString& account) override;
    SecretRead readWithoutPrompt(const QString& service, const QString& account) override;
    void remove(const QString& service, const QString& account) override;
    SecretRead::Status stored(const QString& service, const QString& account) override;

    enum class Route { undecided, secretService, keychain };
    /// The keyring the environment points to, as QtKeychain would choose it; undecided when no keyring is
    /// found on the bus yet.
    static Route choose();

private:
    SecretStore& store();

    std::chrono::milliseconds m_deadline;
    QMutex m_mutex;
    Route m_route = Route::undecided;
    std::unique_ptr<SecretServiceStore> m_secretService;
    std::unique_ptr<KeychainSecretStore> m_keychain;
};
