// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wayland/PasteKeyRoute.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class ShortcutHold;
class WaylandConnection;

// Types into native Wayland windows through KWin's fake-input protocol (KDE Plasma). KWin offers it only to
// programs whose desktop entry asks for it, and only from version 4 on does it carry keys. Its keys go through
// the seat's one keymap and modifier state, the user's own keys included: the key codes come from the user's
// layout, and a paste waits for the user to let go of the shortcut, as through the remote-desktop portal.
class FakeInputKeyboard final : public PasteKeyRoute {
public:
    /// What the route sends through: the compositor's fake-input object, or a recorder in a test.
    struct Device {
        /// Names the application to the compositor and says why it types.
        std::function<void(const QString& application, const QString& reason)> authenticate;
        /// One key down or up, by evdev code.
        std::function<void(quint32 evdevCode, bool pressed)> key;
        /// Sends what is queued; false once the compositor has closed the connection.
        std::function<bool()> flush;
    };

    /// Null when the compositor offers no fake input that types keys, or ends the connection on the request.
    /// The connection should be the route's own: a refusal ends it. hold (may be null) says when the user still
    /// holds the shortcut that triggered the run.
    static std::unique_ptr<FakeInputKeyboard> create(std::shared_ptr<WaylandConnection> connection,
                                                     std::shared_ptr<ShortcutHold> hold = nullptr);
    /// Authenticates on device at once.
    FakeInputKeyboard(Device device, std::shared_ptr<ShortcutHold> hold);
    ~FakeInputKeyboard() override;

    /// How long a paste waits for the user to let go of the shortcut.
    static constexpr int releaseWaitMs = 2000;

    bool isReady() override;
    bool sendPasteShortcut(quint16 keyCode, bool withShift) override;

private:
    Device m_device;
    std::shared_ptr<ShortcutHold> m_hold;
    std::shared_ptr<WaylandConnection> m_connection;
    std::mutex m_mutex;
};
