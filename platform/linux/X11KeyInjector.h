// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyInjector.h"

#include <QMutex>

// Types the paste shortcut into the focused X11 window through the XTEST extension, on Qt's own xcb connection.
// libxcb serialises every request and hands each reply to the thread that waits for it, and XTEST, the key map
// query and the focus lookups produce no events on this connection, so the background pool may use it beside
// Qt's own threads. One more connection, opened once and kept, carries the events Qt's can't hand to a pool
// thread: the modifiers' release, and changes of the keyboard map, so what is read from the map is kept until
// the map changes.
class X11KeyInjector final : public KeyInjector {
public:
    bool canInjectKeys() override;
    QList<LayoutKey> plainLevelKeys() override;
    bool keyboardGrabbedElsewhere() override;
    QStringList focusedWindowClass() override;
    void preparePaste() override;
    bool sendPasteShortcut(quint16 keyCode, bool withShift) override;
    bool sendKeys(quint32 modifiers, quint16 keyCode) override;
    std::optional<quint16> keyCodeForKeysym(quint32 keysym) override;
    bool canReachFocusedWindow() override { return true; }
    bool fallbackToolReachesFocusedWindow() override { return true; }

private:
    struct ModifierKeys {
        QList<quint8> all;
        quint8 control = 0;
        quint8 shift = 0;
        quint8 alt = 0;
        quint8 super = 0;
    };
    ModifierKeys modifierKeys();

    QMutex m_mutex;
    quint64 m_layoutGeneration = ~quint64(0);
    int m_layoutGroup = -1;
    QList<LayoutKey> m_layoutKeys;
    quint64 m_modifierGeneration = ~quint64(0);
    ModifierKeys m_modifierKeys;
};
