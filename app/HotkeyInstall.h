// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class HotkeyManager;
class QMenu;
class Settings;

// Puts the configured hotkeys in place and keeps the tray menu's first item naming the primary one. The
// application delegate calls these at launch and whenever Preferences changes a combination.
namespace HotkeyInstall {
/// Registers the primary combination and, when set, the secondary one; a press runs onPress (the enrichment
/// with pasting).
void installHotkey(HotkeyManager& hotkeys, const Settings& settings, std::function<void()> onPress);
/// installHotkey(), then renames the first item of trayMenu (when it has one) after the primary combination, or
/// without one where the hotkey works only once the user has bound it in the desktop (showHotkey false).
void reinstallHotkey(HotkeyManager& hotkeys, const Settings& settings, std::function<void()> onPress, QMenu* trayMenu,
                     bool showHotkey = true);
/// The text of the menu item that enriches and pastes, naming the hotkey unless hotkeyDisplay is empty; "&&" is
/// how a menu shows "&".
QString enrichAndPasteMenuText(const QString& hotkeyDisplay);
} // namespace HotkeyInstall
