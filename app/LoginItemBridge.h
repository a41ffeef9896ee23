// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/LoginItemAccess.h"

// Hands the General tab's launch-at-login switch to LoginItem, which lives in the shell.
class LoginItemBridge final : public LoginItemAccess {
public:
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
};
