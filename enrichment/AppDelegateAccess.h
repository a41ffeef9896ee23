// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the pipeline and the Preferences window need from the running application delegate. The application shell
// registers its delegate here at launch; tests register a double. Absent (nullptr) means no delegate: those steps are
// skipped.
class AppDelegateAccess {
public:
    AppDelegateAccess() = default;
    virtual ~AppDelegateAccess() = default;
    AppDelegateAccess(const AppDelegateAccess&) = delete;
    AppDelegateAccess& operator=(const AppDelegateAccess&) = delete;

    /// True while a Jira or Confluence fetch is in flight.
    virtual bool isFetching() const = 0;
    /// Every assignment also refreshes the status icon.
    virtual void setFetching(bool fetching) = 0;
    /// Brings up the Preferences window.
    virtual void openPreferences() = 0;
    /// Registers the configured hotkeys again and retitles the first status-menu item (General tab).
    virtual void reinstallHotkey() {}
    /// Recomposes the status icon, e.g. after a token was saved or cleared (Connection tab).
    virtual void refreshStatusItemImage() {}

    /// The running delegate, or nullptr.
    static AppDelegateAccess* shared();
    static void setShared(AppDelegateAccess* delegate);
};
