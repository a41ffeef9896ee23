// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

// One desktop notification banner.
struct NotificationRequest {
    QString appName;
    /// The desktop file id (without ".desktop"), so the desktop can show the right icon.
    QString desktopEntry;
    QString summary;
    QString body;

    bool operator==(const NotificationRequest&) const = default;
};

// The desktop's notification service.
class Notifier {
public:
    using Completion = std::function<void(const std::optional<QString>& error)>;

    Notifier() = default;
    virtual ~Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    /// Posts the banner without waiting; later calls completion on the main thread with the failure, or nothing.
    virtual void notify(const NotificationRequest& request, Completion completion) = 0;
};
