// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The modifiers of a combination Orvalin types into another program (paste keys), one bit each.
namespace ModifierMask {
inline constexpr quint32 control = 0x1000;
/// Alt.
inline constexpr quint32 option = 0x800;
inline constexpr quint32 shift = 0x200;
/// The Super key.
inline constexpr quint32 command = 0x100;
} // namespace ModifierMask
