// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SecretStore.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QStringList>

// Keeps secrets in memory and records every call, as "write service/account", "read ...", "remove ...".
// setFailing(true) makes it behave like a missing or locked keyring: writes fail, reads are unavailable, for the
// reason given.
class MemorySecretStore final : public SecretStore {
public:
    bool write(const QString& service, const QString& account, const QByteArray& secret) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append(QStringLiteral("write ") + service + QLatin1Char('/') + account);
        if (m_failing || m_failingWrites)
            return false;
        m_items.insert({service, account}, secret);
        return true;
    }

    SecretRead read(const QString& service, const QString& account) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append(QStringLiteral("read ") + service + QLatin1Char('/') + account);
        if (m_failing)
            return {SecretRead::Status::unavailable, {}, m_problem};
        const auto it = m_items.constFind({service, account});
        if (it == m_items.cend())
            return {SecretRead::Status::notStored, {}};
        return {SecretRead::Status::found, *it};
    }

    /// Recorded as "quiet read ..."; a failing store (a locked keyring) is unavailable here, never asked.
    SecretRead readWithoutPrompt(const QString& service, const QString& account) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append(QStringLiteral("quiet read ") + service + QLatin1Char('/') + account);
        if (m_failing)
            return {};
        const auto it = m_items.constFind({service, account});
        if (it == m_items.cend())
            return {SecretRead::Status::notStored, {}};
        return {SecretRead::Status::found, *it};
    }

    void remove(const QString& service, const QString& account) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append(QStringLiteral("remove ") + service + QLatin1Char('/') + account);
        if (!m_failing)
            m_items.remove({service, account});
    }

    void setFailing(bool failing, SecretRead::Problem problem = SecretRead::Problem::locked)
    {
        QMutexLocker lock(&m_mutex);
        m_failing = failing;
        m_problem = problem;
    }
    /// Only writes fail (a keyring that refuses new items but still reads and deletes).
    void setFailingWrites(bool failing)
    {
        QMutexLocker lock(&m_mutex);
        m_failingWrites = failing;
    }
    /// Puts bytes in place without recording a call (for undecodable or hand-made items).
    void seed(const QString& service, const QString& account, const QByteArray& secret)
    {
        QMutexLocker lock(&m_mutex);
        m_items.insert({service, account}, secret);
    }
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QMap<QPair<QString, QString>, QByteArray> items() const
    {
        QMutexLocker lock(&m_mutex);
        return m_items;
    }

private:
    mutable QMutex m_mutex;
    bool m_failing = false;
    bool m_failingWrites = false;
    SecretRead::Problem m_problem = SecretRead::Problem::locked;
    QStringList m_calls;
    QMap<QPair<QString, QString>, QByteArray> m_items;
};
