// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SecretStore.h"

#include <QSemaphore>

// A keyring whose every call waits until the test lets it go, as one does while its unlock prompt is open.
class StalledSecretStore final : public SecretStore {
public:
    bool write(const QString&, const QString&, const QByteArray&) override
    {
        m_release.acquire();
        return true;
    }
    SecretRead read(const QString&, const QString&) override
    {
        m_entered.release();
        m_release.acquire();
        return {SecretRead::Status::found, m_token};
    }
    void remove(const QString&, const QString&) override { m_release.acquire(); }

    /// What a read finds once let go.
    void setToken(const QByteArray& token) { m_token = token; }
    /// Lets n waiting (or future) calls return.
    void release(int n = 1) { m_release.release(n); }
    /// Waits until a read has reached the store.
    bool waitForRead() { return m_entered.tryAcquire(1, 10000); }

private:
    QSemaphore m_release;
    QSemaphore m_entered;
    QByteArray m_token = QByteArrayLiteral("late-token");
};
