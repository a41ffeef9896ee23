// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WaylandStartup.h"

#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/LogStore.h"
#include "enrichment/Pipeline.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/KeyInjector.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"
#include "platform/SecretStore.h"
#include "platform/wayland/GlobalShortcutsRegistrar.h"
#include "platform/wayland/WaylandSession.h"
#include "preferences/GeneralTab.h"

namespace {
const QString restoreTokenAccount = QStringLiteral("remote-desktop-restore-token");
}

std::shared_ptr<WaylandConnection> WaylandStartup::install()
{
    // The portal's consent token lets Orvalin type without asking again, so it is kept in the keyring.
    const RemoteDesktopPortal::TokenStore tokens{
        [] {
            const auto bytes = Platform::get<SecretStore>().read(AppInfo::keychainService, restoreTokenAccount);
            return bytes ? QString::fromUtf8(*bytes) : QString();
        },
        [](const QString& token) {
            Platform::get<SecretStore>().write(AppInfo::keychainService, restoreTokenAccount, token.toUtf8());
        },
    };
    WaylandSession::Services services =
        WaylandSession::probe(tokens, [](const QString& line) { log(QStringLiteral("app: ") + line); });
    for (const QString& route : std::as_const(services.routes))
        log(route);
    if (services.pasteboard)
        Platform::install<Pasteboard>(std::move(services.pasteboard));
    if (services.keyInjector)
        Platform::install<KeyInjector>(std::move(services.keyInjector));
    if (services.globalShortcuts)
        services.globalShortcuts->setClipboardOnlyHandler([] { Dispatch::toMain([] { Enrichment::run(false); }); });
    if (services.hotkeys)
        Platform::install<HotkeyRegistrar>(std::move(services.hotkeys));
    if (services.remoteDesktop)
        services.remoteDesktop->start();
    if (services.needsDesktopBinding)
        GeneralTab::setDesktopBindingCommand(QStringLiteral("orvalin --enrich-paste"));
    return services.connection;
}
