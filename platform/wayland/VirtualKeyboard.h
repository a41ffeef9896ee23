// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wayland/PasteKeyRoute.h"

#include <memory>
#include <mutex>

class WaylandConnection;
struct zwp_virtual_keyboard_v1;

// A keyboard of Orvalin's own, plugged into the seat through the virtual-keyboard protocol (wlroots
// compositors). It carries a plain US keymap, so V is the same key whatever layout the user types with, and
// its own modifier state: the modifiers the user still holds from the hotkey belong to another keyboard and
// never reach the window together with the paste.
class VirtualKeyboard final : public PasteKeyRoute {
public:
    /// Null when the compositor offers no virtual keyboards or the keymap cannot be built.
    static std::unique_ptr<VirtualKeyboard> create(std::shared_ptr<WaylandConnection> connection);
    ~VirtualKeyboard() override;

    bool isReady() override;
    bool sendPasteShortcut(quint16 keyCode, bool withShift) override;

private:
    VirtualKeyboard(std::shared_ptr<WaylandConnection> connection, zwp_virtual_keyboard_v1* keyboard);
    void key(quint32 evdevCode, bool pressed);
    void modifiers(quint32 depressed);

    std::shared_ptr<WaylandConnection> m_connection;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
    quint32 m_controlMask = 0;
    quint32 m_shiftMask = 0;
    quint32 m_vCode = 0;
    std::mutex m_mutex;
};
