// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyCombo.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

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

/// The keys a program pastes the clipboard with.
struct PasteKeys {
    /// ModifierMask bits.
    quint32 modifiers = ModifierMask::control;
    /// A character, typed at its place on the current layout ("v"), or a named key ("Insert").
    QString key = QStringLiteral("v");
    /// The keys paste the PRIMARY selection, so the link goes there as well.
    bool primary = false;

    bool operator==(const PasteKeys&) const = default;
};

/// The program about to receive a paste, as far as the paste is concerned.
struct PasteTarget {
    PasteKeys keys;
    /// Why these keys: the program's entry ("xterm"), "your setting for …", "a terminal" or "default".
    QString reason = QStringLiteral("default");
    /// A terminal gets its text as one line, never ending with a line break.
    bool terminal = false;

    bool operator==(const PasteTarget&) const = default;
};

/// Keys as the user writes them: "Ctrl+Shift+V", "Shift+Insert", "Ctrl+Y"; nothing when not understood.
std::optional<PasteKeys> parsePasteKeys(QStringView text);
/// The keys as the log names them: "Ctrl+Shift+V", "Shift+Insert".
QString pasteKeysText(const PasteKeys& keys);
/// What pastes into the window of this WM_CLASS (or Wayland app id): the user's entries
/// ("program:keys[:primary][:terminal]") first, then Orvalin's table, then Ctrl+Shift+V for terminals and
/// Ctrl+V for the rest. Entries that can't be read are skipped.
PasteTarget pasteTarget(const QStringList& windowClass, const QStringList& userEntries = {});
/// Types the target's paste keys through the key injector, else through xdotool. Blocks; background only.
Result sendPaste(KeyInjector& keys, ProcessRunner& processes, const PasteTarget& target);
/// The same through xdotool.
Result sendPasteViaXdotool(ProcessRunner& processes, const PasteKeys& keys);
} // namespace Pasting
