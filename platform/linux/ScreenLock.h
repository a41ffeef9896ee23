// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyInjector.h"

#include <memory>

// Whether the session's screen is locked. Keys typed then reach whatever window sits behind the lock screen
// (X11 and XWayland windows keep the X input focus under some lockers), so Orvalin types nothing while it is.
// The session is asked the ways desktops answer: the freedesktop.org screensaver (KDE, Xfce and most lockers,
// at /ScreenSaver and /org/freedesktop/ScreenSaver), GNOME's own screensaver, and logind's LockedHint for the
// session Orvalin runs in. Each question has a short deadline; a service that does not answer says nothing.
namespace ScreenLock {
/// How long one service may take to answer.
inline constexpr int answerTimeoutMs = 500;
/// Whether any of them says the screen is locked. Blocks for up to a few deadlines; any thread.
bool isLocked();
} // namespace ScreenLock

// A key injector that first asks whether the screen is locked; everything else is the wrapped one's.
class LockAwareKeyInjector final : public KeyInjector {
public:
    explicit LockAwareKeyInjector(KeyInjector& keys) : m_keys(keys) {}

    bool canInjectKeys() override { return m_keys.canInjectKeys(); }
    QList<LayoutKey> plainLevelKeys() override { return m_keys.plainLevelKeys(); }
    bool keyboardGrabbedElsewhere() override { return m_keys.keyboardGrabbedElsewhere(); }
    QStringList focusedWindowClass() override { return m_keys.focusedWindowClass(); }
    void preparePaste() override { m_keys.preparePaste(); }
    bool sendPasteShortcut(quint16 keyCode, bool withShift) override
    {
        return m_keys.sendPasteShortcut(keyCode, withShift);
    }
    bool canReachFocusedWindow() override { return m_keys.canReachFocusedWindow(); }
    bool fallbackToolReachesFocusedWindow() override { return m_keys.fallbackToolReachesFocusedWindow(); }
    bool screenLocked() override { return ScreenLock::isLocked(); }
    bool lastPasteConfirmed() override { return m_keys.lastPasteConfirmed(); }

private:
    KeyInjector& m_keys;
};
