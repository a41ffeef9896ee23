// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

class KeyInjector;
class ProcessRunner;

// Types the paste shortcut into the focused window once the enriched link is on the clipboard.
namespace Pasting {
/// What a synthetic paste came to: ok, or the error text to show.
struct Result {
    bool ok = false;
    std::optional<QString> error;
    /// With ok: whether the keys were seen to arrive as typed, not only sent.
    bool confirmed = true;

    bool operator==(const Result&) const = default;
};

/// The X key code of the V key position, used when no key of the layout types "v".
inline constexpr quint16 fallbackVKeyCode = 55;
/// The pause before the keys are sent, so the target has taken the new clipboard contents.
inline constexpr int pasteDelayMs = 50;
/// How long the fallback tool may run.
inline constexpr int toolTimeoutMs = 15000;

/// The error of a paste into a window that neither the key injector nor xdotool could type into.
inline const QString unreachableWindowError = QStringLiteral("could not type into the focused window");
/// The error of a paste held back because the screen is locked: nothing is typed behind a lock screen.
inline const QString screenLockedError = QStringLiteral("the screen is locked");

/// The key code that types "v" on the current layout, or fallbackVKeyCode. Asks the display server.
quint16 resolveVKeyCode(KeyInjector& injector);
/// The first key code, in ascending order, whose plain level types exactly this character. Asks the display
/// server.
std::optional<quint16> currentLayoutKeyCode(KeyInjector& injector, QChar character);
/// Sends the paste shortcut, V at its place on the current layout, through the key injector, else through
/// xdotool. Blocks; background only.
Result sendPasteShortcut(KeyInjector& keys, ProcessRunner& processes);
/// The paste through xdotool, for when the key injector is missing or fails. Blocks; background only.
Result sendPasteShortcutViaXdotool(ProcessRunner& processes, bool terminal);
/// Whether a WM_CLASS belongs to a terminal emulator, which pastes with Ctrl+Shift+V.
bool isTerminalClass(const QStringList& wmClass);
} // namespace Pasting
