// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

class WaylandConnection;
struct zwlr_foreign_toplevel_handle_v1;

// Which window has the focus on a wlroots compositor, through the foreign-toplevel protocol: the app id of
// the activated toplevel, so that a terminal gets Ctrl+Shift+V as it does on X11.
class ToplevelTracker final {
public:
    /// Null when the compositor does not list its windows.
    static std::unique_ptr<ToplevelTracker> create(std::shared_ptr<WaylandConnection> connection);
    ~ToplevelTracker();

    /// The app id of the activated window, or empty. Any thread.
    QString activatedAppId() const;

private:
    struct Window {
        QString appId;
        QString pendingAppId;
        bool activated = false;
        bool pendingActivated = false;
    };
    explicit ToplevelTracker(std::shared_ptr<WaylandConnection> connection);

    std::shared_ptr<WaylandConnection> m_connection;
    QHash<zwlr_foreign_toplevel_handle_v1*, Window> m_windows;
    QString m_activated;
    mutable std::mutex m_mutex;

    friend struct ToplevelEvents;
};
