// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <Qt>

// Key combinations as the user sees them: the stored key code (the position of a key on the US layout) and
// modifier mask become glyph strings such as ⌃⌥⌘V, whatever keyboard layout is active, so a combination reads
// the same in the menu, the About box and Preferences.
namespace HotkeyFormat {
/// The stored modifier bits.
inline constexpr quint32 controlMask = 0x1000;
inline constexpr quint32 optionMask = 0x800;
inline constexpr quint32 shiftMask = 0x200;
inline constexpr quint32 commandMask = 0x100;

/// Modifier glyphs in the fixed order ⌃⌥⇧⌘, then the key's text; other mask bits are ignored.
QString describe(quint32 keyCode, quint32 modifiers);
/// The text for one stored key code, or "key " and the decimal code for a key outside the table.
QString keyCodeToString(quint32 keyCode);
/// The stored mask for Qt's modifier flags: Ctrl, Alt, Shift and Meta (the Super key); others are dropped.
quint32 carbonModifiers(Qt::KeyboardModifiers flags);
} // namespace HotkeyFormat
