// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the General tab reaches the login-item registration, which lives in the application shell (it logs
// and notifies its failures there). The shell hands its implementation to the Preferences window; tests pass
// a double. Absent (nullptr) means no registration is possible: the switch reads off and changes nothing.
class LoginItemAccess {
public:
    LoginItemAccess() = default;
    virtual ~LoginItemAccess() = default;
    LoginItemAccess(const LoginItemAccess&) = delete;
    LoginItemAccess& operator=(const LoginItemAccess&) = delete;

    /// Whether Orvalin is registered to start at login.
    virtual bool isEnabled() const = 0;
    /// Registers or unregisters Orvalin as a login item.
    virtual void setEnabled(bool enabled) = 0;
};
