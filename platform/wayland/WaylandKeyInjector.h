// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyInjector.h"

#include <atomic>
#include <memory>

class PasteKeyRoute;
class ToplevelTracker;

// Typing into other windows in a Wayland session. X windows (under XWayland) hold the X input focus while
// they are focused, and XTEST types into them as on X11; a native Wayland window is reached through the
// compositor's virtual keyboard or the portal's remote-desktop session, whichever the session offers. With
// neither, a native window cannot be typed into at all, and canReachFocusedWindow() says so.
class WaylandKeyInjector final : public KeyInjector {
public:
    /// xWindows types into XWayland windows (may be null); native into Wayland windows (may be null);
    /// toplevels names the focused native window (may be null).
    WaylandKeyInjector(std::unique_ptr<KeyInjector> xWindows, std::unique_ptr<PasteKeyRoute> native,
                       std::unique_ptr<ToplevelTracker> toplevels);
    ~WaylandKeyInjector() override;

    bool canInjectKeys() override;
    QList<LayoutKey> plainLevelKeys() override;
    bool keyboardGrabbedElsewhere() override;
    QStringList focusedWindowClass() override;
    bool sendPasteShortcut(quint16 keyCode, bool withShift) override;
    /// Any keys into an X window; a native window takes Ctrl combinations only.
    bool sendKeys(quint32 modifiers, quint16 keyCode) override;
    std::optional<quint16> keyCodeForKeysym(quint32 keysym) override;
    bool canReachFocusedWindow() override;
    bool fallbackToolReachesFocusedWindow() override;
    /// True for XTEST into an X window, which waits for the user's keys; false for the native routes.
    bool lastPasteConfirmed() override;

private:
    /// The WM_CLASS of the focused X window, empty while a native Wayland window (or nothing) has the focus.
    QStringList focusedXWindowClass();

    std::unique_ptr<KeyInjector> m_xWindows;
    std::unique_ptr<PasteKeyRoute> m_native;
    std::unique_ptr<ToplevelTracker> m_toplevels;
    std::atomic<bool> m_lastConfirmed = true;
};
