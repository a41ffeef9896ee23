// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMenu;

// Puts the configured hotkeys in place and keeps the status menu's first item naming the primary one. The
// application delegate calls these at launch and whenever Preferences changes a combination.
namespace HotkeyInstall {
/// Registers the primary combination and, when set, the secondary one; a press runs the enrichment with pasting.
void installHotkey();
/// installHotkey(), then renames the first item of statusMenu (when it has one) after the primary combination.
void reinstallHotkey(QMenu* statusMenu);
/// The text of the menu item that enriches and pastes, naming the hotkey; "&&" is how a menu shows "&".
QString enrichAndPasteMenuText(const QString& hotkeyDisplay);
} // namespace HotkeyInstall
