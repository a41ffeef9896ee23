// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wayland/RemoteDesktopPortal.h"

#include <QStringList>

#include <functional>
#include <memory>

class GlobalShortcutsRegistrar;
class HotkeyRegistrar;
class KGlobalAccelRegistrar;
class KeyInjector;
class Pasteboard;
class WaylandConnection;

// What Orvalin uses in a Wayland session, chosen once at start from what the compositor and the desktop
// portal offer. Orvalin's windows and tray run through XWayland where it runs; the clipboard, the paste into
// native windows and the hotkeys each take the best route the session has, and every choice is reported.
namespace WaylandSession {
/// Sentences for the activity log, from start-up and from the portals' later answers.
using Reporter = std::function<void(const QString&)>;

/// What carries the hotkeys in this session.
enum class HotkeyRoute {
    /// No global shortcuts: the desktop's own key binding must run Orvalin's command.
    desktopBinding,
    /// The desktop portal's global shortcuts.
    portal,
    /// KDE's global shortcut service.
    kdeGlobalShortcuts,
};

struct Services {
    /// Kept by every service made from it; empty outside a Wayland session or without a compositor.
    std::shared_ptr<WaylandConnection> connection;
    /// Null: the X clipboard (through XWayland) stays in use.
    std::unique_ptr<Pasteboard> pasteboard;
    /// Null: outside a Wayland session, where the X11 injector stays in use.
    std::unique_ptr<KeyInjector> keyInjector;
    /// Null: the X grab stays in use (it fires only while an X window has the focus).
    std::unique_ptr<HotkeyRegistrar> hotkeys;
    /// The portal registrar inside hotkeys, or null.
    GlobalShortcutsRegistrar* globalShortcuts = nullptr;
    /// KDE's registrar inside hotkeys, or null.
    KGlobalAccelRegistrar* kdeShortcuts = nullptr;
    HotkeyRoute hotkeyRoute = HotkeyRoute::desktopBinding;
    /// The remote-desktop route inside keyInjector, or null; start() it once the services are in place.
    RemoteDesktopPortal* remoteDesktop = nullptr;
    /// The desktop's own key binding must run Orvalin's command: no portal carries the hotkeys.
    bool needsDesktopBinding = false;
    /// One line per route chosen, for the activity log.
    QStringList routes;
};

/// Whether Orvalin runs in a Wayland session (WAYLAND_DISPLAY, or XDG_SESSION_TYPE=wayland).
bool isWaylandSession();
/// Probes the session and builds what it offers; outside a Wayland session everything stays empty.
Services probe(RemoteDesktopPortal::TokenStore tokens, Reporter report);
} // namespace WaylandSession
