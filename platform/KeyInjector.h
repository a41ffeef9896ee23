// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyCombo.h"

#include <QList>
#include <QStringList>

#include <optional>

// One key of the current keyboard layout and the character its plain level types.
struct LayoutKey {
    quint16 keyCode = 0;
    char32_t character = 0;

    bool operator==(const LayoutKey&) const = default;
};

// Typing into the focused window of another program, and what the desktop says about the keyboard.
class KeyInjector {
public:
    KeyInjector() = default;
    virtual ~KeyInjector() = default;
    KeyInjector(const KeyInjector&) = delete;
    KeyInjector& operator=(const KeyInjector&) = delete;

    /// Whether Orvalin can type into other programs' windows at all. Any thread.
    virtual bool canInjectKeys() = 0;
    /// Every key that types one character with no modifier on the current layout and group, by ascending key code.
    virtual QList<LayoutKey> plainLevelKeys() = 0;
    /// Whether another program holds the keyboard (a password prompt, a screen locker).
    virtual bool keyboardGrabbedElsewhere() = 0;
    /// The WM_CLASS instance and class of the focused window (or its nearest ancestor that has one); empty if none.
    virtual QStringList focusedWindowClass() = 0;
    /// Called as the pause before sendPasteShortcut() begins, on its thread: an injector may start watching the
    /// keyboard now, so that the paste does not wait afterwards for what could be asked during the pause.
    virtual void preparePaste() {}
    /// Types Ctrl (+Shift) + keyCode into the focused window once the user's modifiers are up; false if not sent.
    /// Blocks for up to a few seconds, so only on the background pool.
    virtual bool sendPasteShortcut(quint16 keyCode, bool withShift) = 0;
    /// Types the modifiers (ModifierMask bits) + keyCode the same way. An injector that can type only Ctrl
    /// combinations sends those through sendPasteShortcut() and refuses the rest.
    virtual bool sendKeys(quint32 modifiers, quint16 keyCode)
    {
        const quint32 ctrlShift = ModifierMask::control | ModifierMask::shift;
        if (!(modifiers & ModifierMask::control) || (modifiers & ~ctrlShift))
            return false;
        return sendPasteShortcut(keyCode, modifiers & ModifierMask::shift);
    }
    /// The key code of an X keysym without a character (Insert) on the current keymap, if the injector knows.
    virtual std::optional<quint16> keyCodeForKeysym(quint32 keysym)
    {
        Q_UNUSED(keysym);
        return std::nullopt;
    }
    /// Whether the window that has the focus now can be typed into on this desktop at all. Main thread.
    virtual bool canReachFocusedWindow() = 0;
    /// Whether xdotool reaches the focused window when sendPasteShortcut() fails (it types into X windows only).
    virtual bool fallbackToolReachesFocusedWindow() = 0;
    /// Whether the session's screen is locked, so that nothing may be typed. Any thread; may block briefly.
    virtual bool screenLocked() { return false; }
    /// Whether the last sendPasteShortcut() that returned true saw its keys arrive as typed (the user's keys up,
    /// the target's display answering); false where the keys could only be sent. Same thread as that call.
    virtual bool lastPasteConfirmed() { return true; }
};
