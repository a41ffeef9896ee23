// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Notifier.h"

#include <QObject>
#include <QStringList>

#include <optional>

// Banners through org.freedesktop.Notifications on the session bus. Calls are asynchronous, so a notification
// daemon that hangs never blocks the main thread. The daemon's capabilities are asked once: a daemon that
// reads the body as markup gets it escaped, so that "<" and "&" in an issue summary show as typed.
class DBusNotifier final : public Notifier {
public:
    DBusNotifier();
    ~DBusNotifier() override;

    void notify(const NotificationRequest& request, Completion completion) override;

private:
    void send(const NotificationRequest& request, const Completion& completion);

    QObject m_context;
    std::optional<bool> m_bodyMarkup;
};
