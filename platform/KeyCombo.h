// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyCombination>
#include <QMetaType>
#include <QtGlobal>

// One hotkey as it is kept and registered: a Qt key and the modifiers held with it (Ctrl, Alt, Shift, Meta,
// which is the Super key). A combination changes as a whole, never one half at a time. The settings file keeps
// it as Qt's portable text ("Ctrl+Alt+Meta+V"); each registrar turns the key into its desktop's key symbol.
using KeyCombo = QKeyCombination;

namespace KeyCombos {
/// The modifiers a hotkey may hold; others (the keypad flag, group switch) are dropped.
inline constexpr Qt::KeyboardModifiers hotkeyModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
/// No combination: the secondary hotkey when the user has not set one.
inline constexpr KeyCombo none = KeyCombo::fromCombined(0);
/// Whether the combination has a key and at least one modifier: the only kind Orvalin registers.
inline bool isSet(KeyCombo combo)
{
    return combo.key() != Qt::Key(0) && combo.key() != Qt::Key_unknown &&
           (combo.keyboardModifiers() & hotkeyModifiers) != Qt::NoModifier;
}
/// The X keysym (which xkbcommon shares) for a key a hotkey can use: letters and digits, printable ASCII,
/// space, and the named keys (Return, Tab, Escape, the arrows, F1-F24…); 0 for any other.
inline quint32 keysym(Qt::Key key)
{
    const int k = int(key);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return quint32(k - Qt::Key_A + 'a');
    if (k >= 0x20 && k <= 0x7e)
        return quint32(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return quint32(0xffbe + (k - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Enter:
        return 0xff8d;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_End:
        return 0xff57;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    default:
        return 0;
    }
}
} // namespace KeyCombos
