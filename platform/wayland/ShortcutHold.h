// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <mutex>

// Whether the user still holds the shortcut that the desktop portal reported. Keys typed through the portal's
// remote-desktop session join the user's own on the same seat, so a paste typed while Ctrl+Alt+Super are still
// down would reach the window as Ctrl+Alt+Super+V: the paste waits for the release the portal reports.
class ShortcutHold final {
public:
    /// The portal reported a shortcut pressed. Any thread.
    void pressed();
    /// The portal reported it released. Any thread.
    void released();
    /// Waits until no reported shortcut is held, at most timeoutMs; true when released in time. Background only.
    bool waitUntilReleased(int timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
};
