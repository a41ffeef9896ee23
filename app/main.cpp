// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DisplayPlatform.h"
#include "app/LoginItemBridge.h"
#include "app/RemoteControl.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "core/AppInfo.h"
#include "core/LogStore.h"
#include "enrichment/ClipboardRestorer.h"
#include "platform/linux/ClipboardKeeper.h"
#include "platform/linux/CoreDumps.h"
#include "platform/linux/DBusInstanceBus.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char* argv[])
{
    // Before any token is read: a crash must not write one to disk.
    CoreDumps::disable();
    // Started by an Orvalin that quit owning the clipboard: keep serving its contents, nothing else.
    if (ClipboardKeeper::isRequested(argc, argv))
        return ClipboardKeeper::run(argc, argv);
    // The command line is read before any application object: --version and --help need no display, and a
    // request for the Orvalin already running is handed over without opening one.
    const CommandLine::Parsed command = CommandLine::parse(argc, argv);
    if (const auto status = CommandLine::answerAlone(command))
        return *status;
    {
        QCoreApplication probeApp(argc, argv);
        DBusInstanceBus probe(DBusInstanceBus::Connection::Private);
        if (const auto status = CommandLine::handToRunning(command, probe))
            return *status;
    }
    const QString platformNote = DisplayPlatform::applyToEnvironment();

    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::displayName);
    QApplication::setOrganizationName(AppInfo::displayName);
    QApplication::setApplicationVersion(AppInfo::version);
    QApplication::setDesktopFileName(AppInfo::bundleIdentifier);
    // Orvalin lives in the tray: closing its last window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before anything grabs hotkeys or the clipboard: a second Orvalin only hands its request to the first
    // one and leaves.
    DBusInstanceBus bus;
    SingleInstance instance(bus);
    if (const auto status = CommandLine::claimOrHandOver(command, instance))
        return *status;

    TerminationSignals terminationSignals;
    AppDelegate delegate;
    LoginItemBridge loginItem;
    LoginItemAccess::setShared(&loginItem);

    // The session ending (logout) asks first; quitting by the menu, SIGTERM or SIGINT ends the event loop.
    // Either way the user's copy is put back and outlives Orvalin.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { ClipboardRestorer::finishBeforeExit(); });
    delegate.applicationDidFinishLaunching();
    if (!platformNote.isEmpty())
        log(platformNote);
    RemoteControl::attach(instance, delegate, CommandLine::startupRequest(command.action));
    const int status = app.exec();
    ClipboardRestorer::finishBeforeExit();
    LoginItemAccess::setShared(nullptr);
    return status;
}
