// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/PreferencesContext.h"

class Notifier;

// Hands the General tab's launch-at-login switch to LoginItem, which lives in the shell.
class LoginItemBridge final : public LoginItemAccess {
public:
    explicit LoginItemBridge(Notifier& notifier) : m_notifier(notifier) {}

    bool isEnabled() const override;
    void setEnabled(bool enabled) override;

private:
    Notifier& m_notifier;
};
