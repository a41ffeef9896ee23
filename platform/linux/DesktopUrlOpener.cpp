// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/DesktopUrlOpener.h"

#include "platform/Platform.h"

#include <QDesktopServices>

bool DesktopUrlOpener::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

template <> std::unique_ptr<UrlOpener> Platform::createNative<UrlOpener>()
{
    return std::make_unique<DesktopUrlOpener>();
}
