// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SessionServices.h"

#include "core/AppInfo.h"
#include "core/LogStore.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/KeyInjector.h"
#include "platform/linux/X11Session.h"
#include "platform/Pasteboard.h"
#include "platform/SecretStore.h"
#include "platform/wayland/GlobalShortcutsRegistrar.h"
#include "platform/wayland/WaylandSession.h"

namespace {
const QString restoreTokenAccount = QStringLiteral("remote-desktop-restore-token");

// What the session's services have to say goes to the activity log.
void logFromSession(const QString& line)
{
    log(QStringLiteral("app: ") + line);
}

class X11SessionServices final : public SessionServices {
public:
    const Services& services() const override { return m_session.services(); }

private:
    X11Session m_session;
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
        m_services = std::make_unique<Services>(Services{
            m_wayland.pasteboard ? *m_wayland.pasteboard : x11.pasteboard,
            x11.defaults,
            x11.secrets,
            x11.http,
            m_wayland.hotkeys ? *m_wayland.hotkeys : x11.hotkeys,
            m_wayland.keyInjector ? *m_wayland.keyInjector : x11.keys,
            x11.notifier,
            x11.processes,
            x11.urls,
        });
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
        if (m_wayland.globalShortcuts)
            m_wayland.globalShortcuts->setClipboardOnlyHandler(std::move(handler));
    }

private:
    X11Session m_x11;
    WaylandSession::Services m_wayland;
    std::unique_ptr<Services> m_services;
};
} // namespace

std::unique_ptr<SessionServices> chooseSessionServices()
{
    if (WaylandSession::isWaylandSession())
        return std::make_unique<WaylandSessionServices>();
    return std::make_unique<X11SessionServices>();
}
