// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Notifier.h"

#include <QObject>
#include <QStringList>

#include <QList>

#include <optional>
#include <utility>

// Banners through org.freedesktop.Notifications on the session bus. Calls are asynchronous, so a notification
// daemon that hangs never blocks the main thread. The daemon's capabilities are asked once: a daemon that
// reads the body as markup gets it escaped, so that "<" and "&" in an issue summary show as typed.
// Each banner replaces Orvalin's previous one (replaces_id) instead of stacking one per press; a server
// whose previous banner has gone shows a new one. Banners go out one after another, so that each knows the
// id of the one before.
class DBusNotifier final : public Notifier {
public:
    DBusNotifier();
    ~DBusNotifier() override;

    void notify(const NotificationRequest& request, Completion completion) override;

private:
    void sendNext();
    void send(const NotificationRequest& request, const Completion& completion);
    void finish(const Completion& completion, const std::optional<QString>& error);

    QObject m_context;
    std::optional<bool> m_bodyMarkup;
    /// The server's id of Orvalin's last banner, 0 before the first.
    uint m_lastId = 0;
    bool m_busy = false;
    QList<std::pair<NotificationRequest, Completion>> m_queue;
};
