// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SessionServices.h"

#include "core/AppInfo.h"
#include "core/LogStore.h"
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
    X11Session m_session{logFromSession};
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
        if (m_wayland.remoteDesktop)
            m_wayland.remoteDesktop->start();
    }

    const Services& services() const override { return *m_services; }

    QString desktopBindingCommand() const override
    {
        return m_wayland.needsDesktopBinding ? QStringLiteral("orvalin --enrich-paste") : QString();
    }

    void setClipboardOnlyHandler(std::function<void()> handler) override
    {
        if (m_wayland.kdeShortcuts)
            m_wayland.kdeShortcuts->setClipboardOnlyHandler(std::move(handler));
        else if (m_wayland.globalShortcuts)
            m_wayland.globalShortcuts->setClipboardOnlyHandler(std::move(handler));
    }

private:
    X11Session m_x11{logFromSession};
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
