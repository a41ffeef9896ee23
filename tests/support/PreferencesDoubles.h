// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/PreferencesContext.h"
#include "tests/support/FakePlatform.h"

#include <QList>

// Records what the Preferences window asked of the shell.
class RecordingPreferencesHost final : public PreferencesHost {
public:
    void reinstallHotkey() override { ++reinstalls; }
    void refreshTrayIcon() override { ++trayRefreshes; }
    int reinstalls = 0;
    int trayRefreshes = 0;
};

// A login item that the desktop may refuse to change.
class FakeLoginItem final : public LoginItemAccess {
public:
    bool isEnabled() const override { return enabled; }
    void setEnabled(bool on) override
    {
        requests.append(on);
        if (!refuses)
            enabled = on;
    }
    bool enabled = false;
    bool refuses = false;
    QList<bool> requests;
};

/// What the Preferences window is handed, made of the fake platform and the doubles.
inline PreferencesContext preferencesContext(FakePlatform& platform, PreferencesHost& host,
                                             LoginItemAccess* loginItem = nullptr)
{
    return {platform.settings(), platform.keyring(), platform.http(), *platform.urls, host, loginItem};
}
