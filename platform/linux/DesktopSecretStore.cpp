// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/DesktopSecretStore.h"

#include "platform/linux/KeychainSecretStore.h"
#include "platform/linux/SecretServiceStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutexLocker>

#include <utility>

namespace {
// Whether KDE's wallet daemon answers on the bus (a call starts it when it can be started), as QtKeychain
// asks before it picks KWallet in a Plasma session.
bool walletAnswers()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage ping =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.kwalletd5"), QStringLiteral("/modules/kwalletd5"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    return bus.call(ping, QDBus::Block, 500).type() == QDBusMessage::ReplyMessage;
}

QByteArray kdeVersion()
{
    return qgetenv("KDE_SESSION_VERSION");
}

// QtKeychain's reading of the desktop: KDE 4, Plasma 5 or something else.
enum class Desktop { kde4, plasma5, other };

Desktop desktop()
{
    const auto kde = [] {
        const QByteArray version = kdeVersion();
        return version == "5" ? Desktop::plasma5 : version == "4" ? Desktop::kde4 : Desktop::other;
    };
    const QByteArray current = qgetenv("XDG_CURRENT_DESKTOP");
    if (current == "GNOME" || current == "Unity" || current == "XFCE")
        return Desktop::other;
    if (current == "KDE")
        return kde();
    const QByteArray session = qgetenv("DESKTOP_SESSION");
    if (session == "kde")
        return kde();
    if (session == "kde4")
        return Desktop::kde4;
    if (session == "gnome" || session.contains("xfce") || session == "xubuntu" ||
        !qgetenv("GNOME_DESKTOP_SESSION_ID").isEmpty())
        return Desktop::other;
    if (!qgetenv("KDE_FULL_SESSION").isEmpty())
        return kde();
    return Desktop::other;
}
} // namespace

DesktopSecretStore::DesktopSecretStore(std::chrono::milliseconds deadline) : m_deadline(deadline) {}

DesktopSecretStore::~DesktopSecretStore() = default;

DesktopSecretStore::Route DesktopSecretStore::choose()
{
    const QByteArray chosen = qgetenv("QTKEYCHAIN_BACKEND");
    if (chosen == "libsecret")
        return Route::secretService;
    if (chosen == "gnome" || chosen.startsWith("kwallet"))
        return Route::keychain;
    switch (desktop()) {
    case Desktop::kde4:
        return Route::keychain;
    case Desktop::plasma5:
        if (walletAnswers())
            return Route::keychain;
        break;
    case Desktop::other:
        break;
    }
    return SecretServiceStore::offered() ? Route::secretService : Route::undecided;
}

SecretStore& DesktopSecretStore::store()
{
    QMutexLocker lock(&m_mutex);
    if (m_route == Route::undecided)
        m_route = choose();
    if (m_route == Route::secretService) {
        if (!m_secretService)
            m_secretService = std::make_unique<SecretServiceStore>(m_deadline);
        return *m_secretService;
    }
    // KWallet, or no keyring on the bus yet (asked again next time): QtKeychain answers as it always did.
    if (!m_keychain)
        m_keychain = std::make_unique<KeychainSecretStore>(m_deadline);
    return *m_keychain;
}

bool DesktopSecretStore::write(const QString& service, const QString& account, const QByteArray& secret)
{
    return store().write(service, account, secret);
}

SecretRead DesktopSecretStore::read(const QString& service, const QString& account)
{
    return store().read(service, account);
}

void DesktopSecretStore::remove(const QString& service, const QString& account)
{
    return store().remove(service, account);
}

SecretRead::Status DesktopSecretStore::stored(const QString& service, const QString& account)
{
    return store().stored(service, account);
}
