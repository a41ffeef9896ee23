// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <optional>

// Orvalin stores hotkeys as the key codes of the US keyboard's key positions, so a settings file means the
// same key on every desktop. The X server numbers the same positions differently (Linux evdev codes plus 8,
// the numbering of Xorg and Xvfb). This table translates between the two by physical position, both ways.
namespace KeyCodeMap {
/// The X key code at the position of a stored key code, or nothing for a position Orvalin does not map.
std::optional<quint32> toX(quint32 keyCode);
/// The stored key code for an X key code, or nothing for a key Orvalin does not map.
std::optional<quint32> fromX(quint32 xKeyCode);
/// Every stored key code the table maps, in ascending order.
QList<quint32> mappedKeyCodes();
} // namespace KeyCodeMap
