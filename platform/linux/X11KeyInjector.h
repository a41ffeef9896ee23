// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyInjector.h"

// Types the paste shortcut into the focused X11 window through the XTEST extension, on Qt's own xcb connection.
// libxcb serialises every request and hands each reply to the thread that waits for it, and XTEST, the key map
// query and the focus lookups produce no events on this connection, so the background pool may use it beside
// Qt's own threads. A second connection would cost a connect and an extension query on every paste for nothing.
class X11KeyInjector final : public KeyInjector {
public:
    bool canInjectKeys() override;
    QList<LayoutKey> plainLevelKeys() override;
    bool keyboardGrabbedElsewhere() override;
    QStringList focusedWindowClass() override;
    bool sendPasteShortcut(quint16 keyCode, bool withShift) override;
    bool canReachFocusedWindow() override { return true; }
    bool fallbackToolReachesFocusedWindow() override { return true; }
};
