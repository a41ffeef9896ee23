// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_data_control_manager_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_foreign_toplevel_manager_v1;
struct org_kde_kwin_fake_input;
class QSocketNotifier;

// Orvalin's own connection to the Wayland compositor, beside whatever Qt uses for its windows (under XWayland
// that is X11). The clipboard, the virtual keyboard and the list of windows are reached through it whether or
// not an Orvalin window has the focus. Events are read and dispatched on the main thread; requests may be sent
// from any thread (libwayland-client serialises them), followed by flush().
class WaylandConnection final : public QObject {
    Q_OBJECT
public:
    /// Connects to the compositor named by WAYLAND_DISPLAY (or its default) and learns its globals; null if none.
    static std::shared_ptr<WaylandConnection> open();
    ~WaylandConnection() override;

    wl_display* display() const { return m_display; }
    wl_seat* seat() const { return m_seat; }
    zwlr_data_control_manager_v1* dataControl() const { return m_dataControl; }
    zwp_virtual_keyboard_manager_v1* virtualKeyboard() const { return m_virtualKeyboard; }
    zwlr_foreign_toplevel_manager_v1* toplevels() const { return m_toplevels; }
    /// KWin's fake input, only where it can type keys (version 4 and later); null elsewhere.
    org_kde_kwin_fake_input* fakeInput() const { return m_fakeInput; }

    /// The first fake-input version that types keys.
    static constexpr uint32_t fakeInputKeysVersion = 4;

    /// Sends what is queued and waits until the compositor has answered all of it. Main thread only.
    bool roundtrip();
    /// Sends what is queued. Any thread.
    void flush();
    /// Whether the compositor has closed the connection (a protocol error or its exit).
    bool isBroken() const;

Q_SIGNALS:
    /// The compositor closed the connection; nothing sent from now on arrives.
    void broken();

private:
    explicit WaylandConnection(wl_display* display);
    static std::shared_ptr<WaylandConnection> openOn(wl_display* display);
    void dispatchIncoming();
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void globalRemove(void* data, wl_registry* registry, uint32_t name);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    zwlr_data_control_manager_v1* m_dataControl = nullptr;
    zwp_virtual_keyboard_manager_v1* m_virtualKeyboard = nullptr;
    zwlr_foreign_toplevel_manager_v1* m_toplevels = nullptr;
    org_kde_kwin_fake_input* m_fakeInput = nullptr;
    QSocketNotifier* m_notifier = nullptr;
};
