// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// One way of typing the paste shortcut into the focused native Wayland window: the compositor's virtual
// keyboard or the desktop portal's remote-desktop session.
class PasteKeyRoute {
public:
    PasteKeyRoute() = default;
    virtual ~PasteKeyRoute() = default;
    PasteKeyRoute(const PasteKeyRoute&) = delete;
    PasteKeyRoute& operator=(const PasteKeyRoute&) = delete;

    /// Whether the route can type now (a portal session may still wait for the user's consent). Any thread.
    virtual bool isReady() = 0;
    /// Types Ctrl (+Shift) + V. keyCode is the X key code that types "v" on the user's layout. Background only.
    virtual bool sendPasteShortcut(quint16 keyCode, bool withShift) = 0;
};
