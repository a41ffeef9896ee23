// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/DesktopSecretStore.h"

#include "platform/linux/KeychainSecretStore.h"
#include "platform/linux/SecretServiceStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMutexLocker>

#include <utility>

namespace {
constexpr int answerTimeoutMs = 500;

// What KDE's wallet daemon has: none on the bus, a daemon without the wallet QtKeychain would open (opening it
// would put up KDE's wallet-creation window and hold the press behind it), or that wallet. Asking starts the
// daemon where it can be started, which opens no window.
enum class Wallet { absent, none, present };

Wallet kdeWallet()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Wallet::absent;
    const auto ask = [&bus](const QString& method) {
        return bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.kde.kwalletd5"),
                                                       QStringLiteral("/modules/kwalletd5"),
                                                       QStringLiteral("org.kde.KWallet"), method),
                        QDBus::Block, answerTimeoutMs);
    };
    const QDBusMessage enabled = ask(QStringLiteral("isEnabled"));
    if (enabled.type() != QDBusMessage::ReplyMessage || enabled.arguments().isEmpty() ||
        !enabled.arguments().constFirst().toBool())
        return Wallet::absent;
    const QDBusMessage wallets = ask(QStringLiteral("wallets"));
    const QDBusMessage network = ask(QStringLiteral("networkWallet"));
    if (wallets.type() != QDBusMessage::ReplyMessage || network.type() != QDBusMessage::ReplyMessage ||
        wallets.arguments().isEmpty() || network.arguments().isEmpty())
        return Wallet::absent;
    return wallets.arguments().constFirst().toStringList().contains(network.arguments().constFirst().toString())
               ? Wallet::present
               : Wallet::none;
}

// Whether a Secret Service runs on the bus and answers (gnome-keyring in many Plasma sessions).
bool secretServiceAnswers()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    if (!bus.interface()->isServiceRegistered(name).value())
        return false;
    const QDBusMessage ping =
        QDBusMessage::createMethodCall(name, QStringLiteral("/org/freedesktop/secrets"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    return bus.call(ping, QDBus::Block, answerTimeoutMs).type() == QDBusMessage::ReplyMessage;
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
        // A wallet that is there keeps the tokens stored in it. Without one, a Secret Service that answers wins:
        // QtKeychain would put up the wallet-creation window, while the session's keyring is already open.
        switch (kdeWallet()) {
        case Wallet::present:
            return Route::keychain;
        case Wallet::none:
            if (secretServiceAnswers() || SecretServiceStore::offered())
                return Route::secretService;
            return Route::keychain;
        case Wallet::absent:
            break;
        }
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
    SecretRead read = store().read(service, account);
    // No route chosen means no keyring was found on the bus: whatever QtKeychain made of it, there is none to
    // unlock.
    QMutexLocker lock(&m_mutex);
    if (read.status == SecretRead::Status::unavailable && m_route == Route::undecided)
        read.problem = SecretRead::Problem::noKeyring;
    return read;
}

SecretRead DesktopSecretStore::readWithoutPrompt(const QString& service, const QString& account)
{
    return store().readWithoutPrompt(service, account);
}

void DesktopSecretStore::remove(const QString& service, const QString& account)
{
    return store().remove(service, account);
}

SecretRead::Status DesktopSecretStore::stored(const QString& service, const QString& account)
{
    return store().stored(service, account);
}
