// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyCombo.h"

#include <QString>
#include <Qt>

// Key combinations as the user sees them: the stored key code (the position of a key on the US layout) and
// modifier mask become glyph strings such as ⌃⌥⌘V, whatever keyboard layout is active, so a combination reads
// the same in the menu, the About box and Preferences.
namespace HotkeyFormat {
/// Modifier glyphs in the fixed order ⌃⌥⇧⌘, then the key's text; other mask bits are ignored.
QString describe(quint32 keyCode, quint32 modifiers);
inline QString describe(KeyCombo combo)
{
    return describe(combo.keyCode, combo.modifiers);
}
/// The text for one stored key code, or "key " and the decimal code for a key outside the table.
QString keyCodeToString(quint32 keyCode);
/// The stored mask for Qt's modifier flags: Ctrl, Alt, Shift and Meta (the Super key); others are dropped.
quint32 carbonModifiers(Qt::KeyboardModifiers flags);
} // namespace HotkeyFormat
