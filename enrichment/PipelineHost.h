// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What stopped a paste, as the pipeline found it; the paste alert explains each in the desktop's terms.
enum class PasteObstacle {
    /// Orvalin cannot type at all here: an X server without XTEST, or a Wayland desktop that offers no keyboard.
    noKeyInjection,
    /// The keys went nowhere: no route of this desktop types into the focused (native Wayland) window.
    unreachableWindow,
    /// Another program holds the keyboard: a locked screen, a password prompt, an open menu.
    keyboardGrabbed,
};

// What the pipeline needs from the application shell: the busy flag it shares with the tray icon, the
// Preferences window and the paste alert. The shell implements it; tests pass a double.
class PipelineHost {
public:
    PipelineHost() = default;
    virtual ~PipelineHost() = default;
    PipelineHost(const PipelineHost&) = delete;
    PipelineHost& operator=(const PipelineHost&) = delete;

    /// True while a Jira or Confluence fetch (or the keyring read before it) is in flight.
    virtual bool isFetching() const = 0;
    /// Every assignment also refreshes the tray icon.
    virtual void setFetching(bool fetching) = 0;
    /// Brings up the Preferences window.
    virtual void openPreferences() = 0;
    /// Explains what stopped the paste and what helps; detail is what the desktop said, if anything.
    virtual void showPasteAlert(PasteObstacle obstacle, const QString& detail) = 0;
};
