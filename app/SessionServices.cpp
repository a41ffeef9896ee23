// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SessionServices.h"

#include "core/AppInfo.h"
#include "core/LogStore.h"
#include "enrichment/Notify.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/KeyInjector.h"
#include "platform/linux/ScreenLock.h"
#include "platform/linux/X11Session.h"
#include "platform/Pasteboard.h"
#include "platform/SecretStore.h"
#include "platform/wayland/GlobalShortcutsRegistrar.h"
#include "platform/wayland/KGlobalAccelRegistrar.h"
#include "platform/wayland/WaylandSession.h"

namespace {
const QString restoreTokenAccount = QStringLiteral("remote-desktop-restore-token");
const QString bindingCommand = QStringLiteral("orvalin --enrich-paste");

// What the session's services have to say goes to the activity log.
void logFromSession(const QString& line)
{
    log(QStringLiteral("app: ") + line);
}

// The session's services with the paste held back while the screen is locked.
std::unique_ptr<Services> withLockCheck(const Services& chosen, std::unique_ptr<LockAwareKeyInjector>& guard)
{
    guard = std::make_unique<LockAwareKeyInjector>(chosen.keys);
    return std::make_unique<Services>(Services{
        chosen.pasteboard,
        chosen.defaults,
        chosen.secrets,
        chosen.http,
        chosen.hotkeys,
        *guard,
        chosen.notifier,
        chosen.processes,
        chosen.urls,
    });
}

class X11SessionServices final : public SessionServices {
public:
    X11SessionServices() : m_services(withLockCheck(m_session.services(), m_keys)) {}

    const Services& services() const override { return *m_services; }

private:
    X11Session m_session;
    std::unique_ptr<LockAwareKeyInjector> m_keys;
    std::unique_ptr<Services> m_services;
};

// A Wayland session: Orvalin's windows run through XWayland, so the X11 services stay for everything the
// Wayland routes do not take over; each route was chosen by what the compositor and the portal offer, and
// is logged.
class WaylandSessionServices final : public SessionServices {
public:
    WaylandSessionServices()
    {
        const Services& x11 = m_x11.services();
        SecretStore& secrets = x11.secrets;
        // The portal's consent token lets Orvalin type without asking again, so it is kept in the keyring. The
        // portal reads and writes it off the main thread.
        const RemoteDesktopPortal::TokenStore tokens{
            [&secrets] {
                const SecretRead read = secrets.read(AppInfo::keychainService, restoreTokenAccount);
                return read.status == SecretRead::Status::found ? QString::fromUtf8(read.secret) : QString();
            },
            [&secrets](const QString& token) {
                secrets.write(AppInfo::keychainService, restoreTokenAccount, token.toUtf8());
            },
        };
        m_wayland = WaylandSession::probe(tokens, logFromSession);
        for (const QString& route : std::as_const(m_wayland.routes))
            log(route);
        const Services chosen{
            m_wayland.pasteboard ? *m_wayland.pasteboard : x11.pasteboard,
            x11.defaults,
            x11.secrets,
            x11.http,
            m_wayland.hotkeys ? *m_wayland.hotkeys : x11.hotkeys,
            m_wayland.keyInjector ? *m_wayland.keyInjector : x11.keys,
            x11.notifier,
            x11.processes,
            x11.urls,
        };
        m_services = withLockCheck(chosen, m_keys);
        Notifier& notifier = x11.notifier;
        if (m_wayland.remoteDesktop) {
            // Asked for at the first paste that needs it; the desktop's dialog then comes out of the blue.
            m_wayland.remoteDesktop->setAskingHandler([&notifier] {
                Notify::show(notifier, AppInfo::displayName,
                             QStringLiteral("To paste into this window, Orvalin needs your desktop's permission to "
                                            "type: allow it in the dialog that opens. The link is pasted once you "
                                            "have."));
            });
        }
        const auto fallBack = [this](const QString& reason) {
            log(QStringLiteral("hotkey: no global shortcuts (") + reason + QStringLiteral("); bind \"") +
                bindingCommand + QStringLiteral("\" in the desktop's keyboard settings"));
            m_wayland.needsDesktopBinding = true;
            m_wayland.hotkeyRoute = WaylandSession::HotkeyRoute::desktopBinding;
            tellBindingNeeded();
        };
        if (m_wayland.globalShortcuts)
            m_wayland.globalShortcuts->setUnboundHandler(fallBack);
        if (m_wayland.kdeShortcuts)
            m_wayland.kdeShortcuts->setUnboundHandler(fallBack);
    }

    const Services& services() const override { return *m_services; }

    QString desktopBindingCommand() const override
    {
        return m_wayland.needsDesktopBinding ? bindingCommand : QString();
    }

    void whenDesktopBindingNeeded(std::function<void(const QString& command)> listener) override
    {
        m_bindingListener = std::move(listener);
        if (m_wayland.needsDesktopBinding)
            tellBindingNeeded();
    }

    QString hotkeyRoute() const override
    {
        switch (m_wayland.hotkeyRoute) {
        case WaylandSession::HotkeyRoute::kdeGlobalShortcuts:
            return QStringLiteral("On this desktop the shortcut goes through KDE's global shortcuts; System "
                                  "Settings lists it under Shortcuts \u2192 Orvalin.");
        case WaylandSession::HotkeyRoute::portal:
            return QStringLiteral("On this desktop the shortcut goes through the desktop portal, which may let you "
                                  "change it in the desktop's settings.");
        case WaylandSession::HotkeyRoute::desktopBinding:
            break;
        }
        return {};
    }

    void setClipboardOnlyHandler(std::function<void()> handler) override
    {
        if (m_wayland.kdeShortcuts)
            m_wayland.kdeShortcuts->setClipboardOnlyHandler(std::move(handler));
        else if (m_wayland.globalShortcuts)
            m_wayland.globalShortcuts->setClipboardOnlyHandler(std::move(handler));
    }

private:
    // The hint goes out once a run: to the shell (Preferences and the tray menu) and in a notification.
    void tellBindingNeeded()
    {
        if (m_toldBinding || !m_bindingListener)
            return;
        m_toldBinding = true;
        m_bindingListener(bindingCommand);
        Notify::show(m_x11.services().notifier, AppInfo::displayName,
                     QStringLiteral("This desktop gives programs no global hotkeys: in its keyboard settings, bind "
                                    "your shortcut to the command ") +
                         bindingCommand + QLatin1Char('.'));
    }

    X11Session m_x11;
    std::function<void(const QString&)> m_bindingListener;
    bool m_toldBinding = false;
    WaylandSession::Services m_wayland;
    std::unique_ptr<LockAwareKeyInjector> m_keys;
    std::unique_ptr<Services> m_services;
};
} // namespace

std::unique_ptr<SessionServices> chooseSessionServices()
{
    if (WaylandSession::isWaylandSession())
        return std::make_unique<WaylandSessionServices>();
    return std::make_unique<X11SessionServices>();
}
