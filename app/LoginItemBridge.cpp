// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LoginItemBridge.h"

#include "app/LoginItem.h"

bool LoginItemBridge::isEnabled() const
{
    return LoginItem::isEnabled();
}

void LoginItemBridge::setEnabled(bool enabled)
{
    LoginItem::setEnabled(m_notifier, enabled);
}
