// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyCombo.h"

#include <QString>

#include <optional>

// Key combinations as the user sees them and as the settings file keeps them. Shown with the desktop's own
// names (Qt's native text), with the Super key called Super, as GNOME and most Linux users say, where Qt says
// Meta: "Ctrl+Alt+Super+V". Stored as Qt's portable text, which reads the same in every language: "Ctrl+Alt+Meta+V".
namespace HotkeyFormat {
/// The combination as shown in the menu, the tooltips and Preferences.
QString describe(KeyCombo combo);
/// The combination in English whatever the language, for the activity log: "Ctrl+Alt+Super+V".
QString logText(KeyCombo combo);
/// The combination as the settings file keeps it.
QString portableText(KeyCombo combo);
/// The combination a settings file's text names, or nothing for text that is not exactly one combination with
/// a key and a modifier.
std::optional<KeyCombo> fromPortableText(const QString& text);
/// A combination as settings files before this form stored it: the key's position on the US layout as a
/// virtual key code and a mask of modifier bits (0x1000 Ctrl, 0x800 Alt, 0x200 Shift, 0x100 Super). Nothing for
/// a code outside the keys Orvalin ever recorded, or for no modifier.
std::optional<KeyCombo> fromLegacyCodes(quint32 keyCode, quint32 modifiers);
} // namespace HotkeyFormat
