// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

// Hands a URL to the desktop's handler for it (browser, file viewer).
class UrlOpener {
public:
    UrlOpener() = default;
    virtual ~UrlOpener() = default;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// Opens url in the user's handler; false when none took it. Main thread.
    virtual bool open(const QUrl& url) = 0;
};
