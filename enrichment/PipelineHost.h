// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the pipeline needs from the application shell: the busy flag it shares with the tray icon, the
// Preferences window and the Accessibility alert. The shell implements it; tests pass a double.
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
    /// Explains that Orvalin cannot type into other windows; detail is what the desktop said.
    virtual void showAccessibilityAlert(const QString& detail) = 0;
};
