// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SecretStore.h"

#include <QThread>

#include <chrono>
#include <functional>
#include <memory>

class QObject;

// The Secret Service (GNOME Keyring, KWallet) through QtKeychain. QtKeychain's jobs are asynchronous and
// need an event loop, while Orvalin's one caller, the keyring queue's thread, is synchronous. So every job
// runs on this store's own thread and the caller waits on a semaphore with a deadline: a keyring that prompts
// or hangs costs at most the deadline and then counts as unavailable. QtKeychain's plain-text fallback is
// never used.
class KeychainSecretStore final : public SecretStore {
public:
    /// How long one keyring operation may take before it counts as failed: long enough to unlock the keyring
    /// at its prompt.
    static constexpr std::chrono::milliseconds defaultDeadline{30000};

    explicit KeychainSecretStore(std::chrono::milliseconds deadline = defaultDeadline);
    ~KeychainSecretStore() override;

    bool write(const QString& service, const QString& account, const QByteArray& secret) override;
    SecretRead read(const QString& service, const QString& account) override;
    void remove(const QString& service, const QString& account) override;

    struct Outcome;

private:
    // Runs start on the store's thread; start begins a job and arranges for the outcome to be reported.
    std::shared_ptr<Outcome> run(std::function<void(const std::shared_ptr<Outcome>&)> start);

    std::chrono::milliseconds m_deadline;
    QThread m_thread;
    QObject* m_context = nullptr;
};
