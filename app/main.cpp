// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppDelegate.h"
#include "app/LoginItemBridge.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "core/AppInfo.h"
#include "enrichment/ClipboardRestorer.h"
#include "platform/linux/ClipboardKeeper.h"
#include "platform/linux/CoreDumps.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Before any token is read: a crash must not write one to disk.
    CoreDumps::disable();
    // Started by an Orvalin that quit owning the clipboard: keep serving its contents, nothing else.
    if (ClipboardKeeper::isRequested(argc, argv))
        return ClipboardKeeper::run(argc, argv);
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

    // The session ending (logout) asks first; quitting by the menu, SIGTERM or SIGINT ends the event loop.
    // Either way the user's copy is put back and outlives Orvalin.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { ClipboardRestorer::finishBeforeExit(); });
    delegate.applicationDidFinishLaunching();
    const int status = app.exec();
    ClipboardRestorer::finishBeforeExit();
    LoginItemAccess::setShared(nullptr);
    return status;
}
