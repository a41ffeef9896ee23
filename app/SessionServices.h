// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Services.h"

#include <QString>

#include <functional>
#include <memory>

// The desktop services chosen for this session, owned for the program's life. Each kind of session has its
// own implementation set; chooseSessionServices() is the one place that decides.
class SessionServices {
public:
    SessionServices() = default;
    virtual ~SessionServices() = default;
    SessionServices(const SessionServices&) = delete;
    SessionServices& operator=(const SessionServices&) = delete;

    virtual const Services& services() const = 0;
    /// The command the desktop's own key binding must run, where the session gives programs no global hotkeys.
    virtual QString desktopBindingCommand() const { return {}; }
    /// What the desktop's "Enrich Clipboard Only" shortcut runs, where the desktop has one of its own.
    virtual void setClipboardOnlyHandler(std::function<void()>) {}
    /// Told the command the desktop's own key binding must run once it is known that nothing else carries the
    /// hotkey: at once when that was clear at start, or later, when the route tried first has failed.
    virtual void whenDesktopBindingNeeded(std::function<void(const QString& command)>) {}
    /// What carries the hotkey on this desktop, in a sentence for Preferences.
    virtual QString hotkeyRoute() const { return {}; }
};

/// The services for the session Orvalin runs in: the X11 ones, or in a Wayland session the X11 ones with the
/// clipboard, the paste and the hotkeys taken by the Wayland routes the session offers.
std::unique_ptr<SessionServices> chooseSessionServices();
