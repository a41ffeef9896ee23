// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class HttpClient;
class KeyringQueue;
class LoginItemAccess;
class Settings;
class UrlOpener;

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

// What the application shell does for the Preferences window: registering the hotkeys again after a change
// and recomposing the tray icon after a token was saved or cleared. The shell implements it; tests pass a
// double.
class PreferencesHost {
public:
    PreferencesHost() = default;
    virtual ~PreferencesHost() = default;
    PreferencesHost(const PreferencesHost&) = delete;
    PreferencesHost& operator=(const PreferencesHost&) = delete;

    /// Registers the configured hotkeys again and retitles the first tray-menu item (General tab).
    virtual void reinstallHotkey() = 0;
    /// Recomposes the tray icon, e.g. after a token was saved or cleared (Connection tab).
    virtual void refreshTrayIcon() = 0;
};

// Everything the Preferences tabs use, handed to the view by main()'s shell and from there to each tab.
struct PreferencesContext {
    Settings& settings;
    KeyringQueue& keyring;
    HttpClient& http;
    UrlOpener& urls;
    PreferencesHost& host;
    /// The launch-at-login switch's registration; nullptr where none is possible (the switch reads off).
    LoginItemAccess* loginItem = nullptr;
    /// On a desktop that gives programs no global hotkeys, the command its own key binding must run; the
    /// General tab then says so under the shortcuts. Empty where Orvalin registers its hotkeys itself.
    QString desktopBindingCommand = {};
    /// What carries the hotkeys on this desktop, in a sentence under the shortcuts; empty where Orvalin grabs
    /// them itself (X11) or the desktop binding above is shown.
    QString hotkeyRoute = {};
};
