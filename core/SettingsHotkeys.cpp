// SPDX-License-Identifier: GPL-3.0-or-later
// The hotkey texts derived from the stored combinations, kept apart from the persistence code.
#include "core/HotkeyFormat.h"
#include "core/Settings.h"

QString Settings::hotkeyDisplay() const
{
    return HotkeyFormat::describe(m_hotkeyKeyCode, m_hotkeyModifiers);
}

bool Settings::hotkey2IsSet() const
{
    return m_hotkey2KeyCode != 0 && m_hotkey2Modifiers != 0;
}

QString Settings::hotkey2Display() const
{
    if (!hotkey2IsSet())
        return QStringLiteral("Not set");
    return HotkeyFormat::describe(m_hotkey2KeyCode, m_hotkey2Modifiers);
}
