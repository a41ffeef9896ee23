// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DisplayPlatform.h"
#include "app/HotkeyManager.h"
#include "app/LoginItemBridge.h"
#include "app/RemoteControl.h"
#include "app/SessionServices.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "enrichment/Pipeline.h"
#include "platform/linux/ClipboardKeeper.h"
#include "platform/linux/CoreDumps.h"
#include "platform/linux/DBusInstanceBus.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include <chrono>

namespace {
// Long enough for the tray to take the icon, short enough that a first press rarely comes before it.
constexpr std::chrono::milliseconds kGatewayAhead{200};
} // namespace

// The composition root: every long-lived object is made here, in dependency order, and handed what it uses.
// They are destroyed in reverse order when main() returns, before the application object.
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
    LogStore logStore;
    logStore.mirrorTo(qEnvironmentVariable("ORVALIN_ACTIVITY_LOG"));
    const std::unique_ptr<SessionServices> session = chooseSessionServices();
    const Services& services = session->services();
    Settings settings(services.defaults);
    KeyringQueue keyring(services.secrets);
    HotkeyManager hotkeys(services.hotkeys);
    LoginItemBridge loginItem(services.notifier);

    AppDelegate delegate({services, settings, logStore, keyring, hotkeys, &loginItem, session->desktopBindingCommand(),
                          session->hotkeyRoute()});
    Pipeline pipeline(services, settings, keyring, delegate);
    session->setClipboardOnlyHandler([&pipeline] { pipeline.run(false); });
    QObject::connect(&delegate, &AppDelegate::enrichRequested, &pipeline, &Pipeline::run);
    delegate.setRecentLinks(pipeline.recent());
    QObject::connect(&delegate, &AppDelegate::repasteRequested, &pipeline, &Pipeline::repaste);

    // The session ending (logout) asks first; quitting by the menu, SIGTERM or SIGINT ends the event loop.
    // Either way the user's copy is put back and outlives Orvalin.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &pipeline,
                     [&pipeline](QSessionManager&) { pipeline.restorer().finishBeforeExit(); });
    delegate.start();
    session->whenDesktopBindingNeeded(
        [&delegate](const QString& command) { delegate.setDesktopBindingCommand(command); });
    // Once the icon is up: the first press then finds the gateway's connection open. Not on the next turn, which
    // comes before the tray's dock request has even left for the X server: the access manager's and TLS set-up
    // would hold it back. What start-up allocated and freed goes back to the system once Orvalin is quiet.
    QTimer::singleShot(kGatewayAhead, Qt::PreciseTimer, &pipeline, [&pipeline] {
        pipeline.openGatewayAhead();
        pipeline.giveBackMemoryOnceQuiet();
    });
    if (!platformNote.isEmpty())
        log(platformNote);
    RemoteControl::attach(instance, delegate, CommandLine::startupRequest(command.action));
    const int status = app.exec();
    pipeline.restorer().finishBeforeExit();
    return status;
}
