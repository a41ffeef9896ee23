// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Notifier.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QDBusError;
class QDBusServiceWatcher;

// Banners through org.freedesktop.Notifications on the session bus. Calls are asynchronous, so a notification
// daemon that hangs never blocks the main thread. The daemon's capabilities are asked once: a daemon that
// reads the body as markup gets it escaped, so that "<" and "&" in an issue summary show as typed.
// Each banner replaces Orvalin's previous one (replaces_id) instead of stacking one per press; a server
// whose previous banner has gone shows a new one. Banners go out one after another, so that each knows the
// id of the one before.
// Every call has a deadline. A server that is not there or does not answer in time (hung, stopped) is reported
// to the banner's caller at once, and the latest banner it missed waits for it: it is shown when a server starts
// or the one there answers again (asked at an interval, with a call that shows nothing), unless it is stale by
// then. Until then banners are not sent to it but wait the same way, each replacing the one before.
class DBusNotifier final : public Notifier {
public:
    static constexpr std::chrono::milliseconds defaultDeadline{5000};
    static constexpr std::chrono::milliseconds defaultRetryInterval{15000};
    /// A banner that waited longer than this is dropped rather than shown late.
    static constexpr std::chrono::milliseconds defaultStaleAfter{600000};

    explicit DBusNotifier(std::chrono::milliseconds deadline = defaultDeadline,
                          std::chrono::milliseconds retryInterval = defaultRetryInterval,
                          std::chrono::milliseconds staleAfter = defaultStaleAfter);
    ~DBusNotifier() override;

    void notify(const NotificationRequest& request, Completion completion) override;

private:
    struct Waiting {
        NotificationRequest request;
        QElapsedTimer since;
    };

    void sendNext();
    void send(const NotificationRequest& request, const Completion& completion);
    void finish(const Completion& completion, const std::optional<QString>& error);
    /// Whether the error means the server is absent or not answering, so the banner should wait for it.
    static bool serverAway(const QDBusError& error);
    /// Keeps the request as the one the server missed and starts looking for the server.
    void wait(const NotificationRequest& request);
    /// Asks the server whether it answers again; shows the waiting banner when it does.
    void lookForServer();

    QObject m_context;
    std::chrono::milliseconds m_deadline;
    std::chrono::milliseconds m_staleAfter;
    std::optional<bool> m_bodyMarkup;
    /// The server's id of Orvalin's last banner, 0 before the first.
    uint m_lastId = 0;
    bool m_busy = false;
    bool m_looking = false;
    QList<std::pair<NotificationRequest, Completion>> m_queue;
    std::optional<Waiting> m_waiting;
    QTimer m_retry;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
};
