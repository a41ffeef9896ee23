// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/ToplevelTracker.h"

#include "platform/wayland/WaylandConnection.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>

struct ToplevelEvents {
    static ToplevelTracker* self(void* data) { return static_cast<ToplevelTracker*>(data); }

    static void toplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle)
    {
        static const zwlr_foreign_toplevel_handle_v1_listener listener = {
            .title = [](void*, zwlr_foreign_toplevel_handle_v1*, const char*) {},
            .app_id = &ToplevelEvents::appId,
            .output_enter = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
            .output_leave = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
            .state = &ToplevelEvents::state,
            .done = &ToplevelEvents::done,
            .closed = &ToplevelEvents::closed,
            .parent = [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {},
        };
        if (!data) {
            // The tracker is gone; the connection still announces windows.
            zwlr_foreign_toplevel_handle_v1_destroy(handle);
            return;
        }
        self(data)->m_windows.insert(handle, {});
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, data);
    }

    static void finished(void*, zwlr_foreign_toplevel_manager_v1*) {}

    static void appId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId)
    {
        self(data)->m_windows[handle].pendingAppId = QString::fromUtf8(appId);
    }

    static void state(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states)
    {
        bool activated = false;
        const auto* values = static_cast<const uint32_t*>(states->data);
        for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
            if (values[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
                activated = true;
        }
        self(data)->m_windows[handle].pendingActivated = activated;
    }

    static void done(void* data, zwlr_foreign_toplevel_handle_v1* handle)
    {
        ToplevelTracker* tracker = self(data);
        ToplevelTracker::Window& window = tracker->m_windows[handle];
        if (!window.pendingAppId.isNull())
            window.appId = window.pendingAppId;
        window.activated = window.pendingActivated;
        std::lock_guard lock(tracker->m_mutex);
        if (window.activated)
            tracker->m_activated = window.appId;
        else if (!std::any_of(tracker->m_windows.cbegin(), tracker->m_windows.cend(),
                              [](const ToplevelTracker::Window& w) { return w.activated; }))
            tracker->m_activated.clear();
    }

    static void closed(void* data, zwlr_foreign_toplevel_handle_v1* handle)
    {
        ToplevelTracker* tracker = self(data);
        const bool wasActivated = tracker->m_windows.value(handle).activated;
        tracker->m_windows.remove(handle);
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
        if (wasActivated) {
            std::lock_guard lock(tracker->m_mutex);
            tracker->m_activated.clear();
        }
    }
};

std::unique_ptr<ToplevelTracker> ToplevelTracker::create(std::shared_ptr<WaylandConnection> connection)
{
    if (!connection || !connection->toplevels())
        return nullptr;
    std::unique_ptr<ToplevelTracker> tracker(new ToplevelTracker(connection));
    if (!connection->roundtrip())
        return nullptr;
    return tracker;
}

ToplevelTracker::ToplevelTracker(std::shared_ptr<WaylandConnection> connection) : m_connection(std::move(connection))
{
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {
        .toplevel = &ToplevelEvents::toplevel,
        .finished = &ToplevelEvents::finished,
    };
    zwlr_foreign_toplevel_manager_v1_add_listener(m_connection->toplevels(), &listener, this);
}

ToplevelTracker::~ToplevelTracker()
{
    wl_proxy_set_user_data(reinterpret_cast<wl_proxy*>(m_connection->toplevels()), nullptr);
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it)
        zwlr_foreign_toplevel_handle_v1_destroy(it.key());
    m_connection->flush();
}

QString ToplevelTracker::activatedAppId() const
{
    std::lock_guard lock(m_mutex);
    return m_activated;
}
