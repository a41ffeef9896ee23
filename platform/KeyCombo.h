// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QtGlobal>

// The stored modifier bits of a key combination. Settings files written by every Orvalin so far hold these
// exact values, so they never change; each platform translates them into its own modifier masks.
namespace ModifierMask {
inline constexpr quint32 control = 0x1000;
/// Alt.
inline constexpr quint32 option = 0x800;
inline constexpr quint32 shift = 0x200;
/// The Super key.
inline constexpr quint32 command = 0x100;
} // namespace ModifierMask

// One hotkey as it is stored and registered: the key's stored code (its position on the US layout, see
// KeyCodeMap) and the stored modifier mask. A combination changes as a whole, never one half at a time.
struct KeyCombo {
    quint32 keyCode = 0;
    quint32 modifiers = 0;

    bool operator==(const KeyCombo&) const = default;
};

Q_DECLARE_METATYPE(KeyCombo)
