// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppDelegate.h"
#include "app/LoginItemBridge.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "core/AppInfo.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::displayName);
    QApplication::setOrganizationName(AppInfo::displayName);
    QApplication::setApplicationVersion(AppInfo::version);
    QApplication::setDesktopFileName(AppInfo::bundleIdentifier);
    // Orvalin lives in the tray: closing its last window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before anything grabs hotkeys or the clipboard: a second Orvalin only brings up the first one's
    // Preferences window and leaves.
    SingleInstance instance;
    switch (instance.claim()) {
    case SingleInstance::Role::Primary:
        break;
    case SingleInstance::Role::HandedOver:
        std::fputs("Orvalin is already running; its Preferences window has been brought up.\n", stdout);
        return 0;
    case SingleInstance::Role::Unreachable:
        std::fputs("Orvalin is already running but does not answer.\n", stderr);
        return 1;
    }

    TerminationSignals terminationSignals;
    AppDelegate delegate;
    LoginItemBridge loginItem;
    LoginItemAccess::setShared(&loginItem);
    QObject::connect(&instance, &SingleInstance::activationRequested, &delegate, &AppDelegate::openPreferences);

    delegate.applicationDidFinishLaunching();
    const int status = app.exec();
    LoginItemAccess::setShared(nullptr);
    return status;
}
