// SPDX-License-Identifier: GPL-3.0-or-later
// The hotkey texts derived from the stored combinations, kept apart from the persistence code.
#include "core/HotkeyFormat.h"
#include "core/Settings.h"

QString Settings::hotkeyDisplay() const
{
    return HotkeyFormat::describe(m_hotkey);
}

bool Settings::hotkey2IsSet() const
{
    return KeyCombos::isSet(m_hotkey2);
}

QString Settings::hotkey2Display() const
{
    if (!hotkey2IsSet())
        return tr("Not set");
    return HotkeyFormat::describe(m_hotkey2);
}
