// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/KeyringQueue.h"

#include <QTest>

#include <optional>

// The keyring queue's requests, each waited for in the test's event loop (the queue answers there).
namespace KeyringCalls {
inline bool save(KeyringQueue& queue, const QString& token, const QString& account)
{
    QObject context;
    std::optional<bool> saved;
    queue.saveToken(token, account, &context, [&saved](bool ok) { saved = ok; });
    return QTest::qWaitFor([&saved] { return saved.has_value(); }, 60000) && *saved;
}

inline KeyringQueue::TokenRead load(KeyringQueue& queue, const QString& account)
{
    QObject context;
    std::optional<KeyringQueue::TokenRead> read;
    queue.loadToken(account, &context, [&read](const KeyringQueue::TokenRead& r) { read = r; });
    if (!QTest::qWaitFor([&read] { return read.has_value(); }, 60000))
        return {};
    return *read;
}

inline KeyringQueue::TokenRead::Status check(KeyringQueue& queue, const QString& account)
{
    QObject context;
    std::optional<KeyringQueue::TokenRead::Status> status;
    queue.checkToken(account, &context, [&status](KeyringQueue::TokenRead::Status s) { status = s; });
    if (!QTest::qWaitFor([&status] { return status.has_value(); }, 60000))
        return KeyringQueue::TokenRead::Status::unavailable;
    return *status;
}

inline void remove(KeyringQueue& queue, const QString& account)
{
    QObject context;
    bool done = false;
    queue.deleteToken(account, &context, [&done] { done = true; });
    if (!QTest::qWaitFor([&done] { return done; }, 60000))
        qWarning("the keyring queue did not answer");
}
} // namespace KeyringCalls
