// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandSession.h"

#include "platform/linux/X11KeyInjector.h"
#include "platform/wayland/DataControlPasteboard.h"
#include "platform/wayland/FakeInputKeyboard.h"
#include "platform/wayland/GlobalShortcutsRegistrar.h"
#include "platform/wayland/KGlobalAccelRegistrar.h"
#include "platform/wayland/ShortcutHold.h"
#include "platform/wayland/ToplevelTracker.h"
#include "platform/wayland/VirtualKeyboard.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandKeyInjector.h"

#include <QGuiApplication>

bool WaylandSession::isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE").compare(QStringLiteral("wayland"), Qt::CaseInsensitive) == 0;
}

WaylandSession::Services WaylandSession::probe(RemoteDesktopPortal::TokenStore tokens, Reporter report)
{
    Services services;
    if (!isWaylandSession())
        return services;
    const bool onXWayland = qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Under XWayland the shell has said so already (the display platform's choice).
    if (!onXWayland)
        services.routes.append(QStringLiteral("app: Wayland session without XWayland; X windows unreachable"));
    services.connection = WaylandConnection::open();
    if (!services.connection)
        services.routes.append(QStringLiteral("app: no connection to the Wayland compositor"));

    if (auto pasteboard = DataControlPasteboard::create(services.connection)) {
        services.pasteboard = std::move(pasteboard);
        services.routes.append(QStringLiteral("app: clipboard through the Wayland data-control protocol"));
    } else if (onXWayland) {
        services.routes.append(
            QStringLiteral("app: clipboard through XWayland (the compositor offers no data-control protocol)"));
    } else {
        services.routes.append(QStringLiteral(
            "app: clipboard only while an Orvalin window has the focus (no data-control protocol, no XWayland)"));
    }

    // A portal shortcut's release, which a paste through the portal's session waits for.
    const auto hold = std::make_shared<ShortcutHold>();
    std::unique_ptr<PasteKeyRoute> native;
    QString nativeRoute;
    // Connections of their own: a compositor that lists virtual keyboards or fake input but refuses this client
    // ends the connection with a protocol error, which must not take the clipboard with it. KWin lists fake
    // input only to programs whose desktop entry asks for it; it comes before the portal, which asks the user.
    if (auto keyboard = VirtualKeyboard::create(services.connection ? WaylandConnection::open() : nullptr)) {
        native = std::move(keyboard);
        nativeRoute = QStringLiteral("the virtual-keyboard protocol");
    } else if (auto fakeInput =
                   FakeInputKeyboard::create(services.connection ? WaylandConnection::open() : nullptr, hold)) {
        native = std::move(fakeInput);
        nativeRoute = QStringLiteral("KWin's fake-input protocol");
    } else if (auto portal = RemoteDesktopPortal::create(std::move(tokens), report, hold)) {
        services.remoteDesktop = portal.get();
        native = std::move(portal);
        nativeRoute = QStringLiteral("the RemoteDesktop portal (asked for at the first paste into one)");
    }
    const QString xRoute = onXWayland ? QStringLiteral("X windows through XTEST") : QStringLiteral("no X windows");
    services.routes.append(
        nativeRoute.isEmpty()
            ? QStringLiteral("app: paste: no way to type into Wayland windows on this desktop; ") + xRoute
            : QStringLiteral("app: paste: Wayland windows through ") + nativeRoute + QStringLiteral(", ") + xRoute);
    services.keyInjector =
        std::make_unique<WaylandKeyInjector>(onXWayland ? std::make_unique<X11KeyInjector>() : nullptr,
                                             std::move(native), ToplevelTracker::create(services.connection));

    // KDE's own service first where it runs: Plasma 5.27's shortcuts portal binds nothing (it lists no
    // shortcut and opens System Settings at every start), and KDE's programs register with the service itself.
    if (auto kde = KGlobalAccelRegistrar::create(report, hold)) {
        services.kdeShortcuts = kde.get();
        services.hotkeys = std::move(kde);
        services.hotkeyRoute = HotkeyRoute::kdeGlobalShortcuts;
        services.routes.append(QStringLiteral("hotkey: global shortcuts through KDE's global shortcut service"));
    } else if (auto shortcuts = GlobalShortcutsRegistrar::create(report, hold)) {
        services.globalShortcuts = shortcuts.get();
        services.hotkeys = std::move(shortcuts);
        services.hotkeyRoute = HotkeyRoute::portal;
        services.routes.append(
            QStringLiteral("hotkey: global shortcuts through the desktop portal, once it has bound them"));
    } else {
        services.needsDesktopBinding = true;
        services.routes.append(QStringLiteral(
            "hotkey: no global shortcuts portal; bind \"orvalin --enrich-paste\" in the desktop's keyboard settings "
            "(the X grab fires only while an X window has the focus)"));
    }
    return services;
}
