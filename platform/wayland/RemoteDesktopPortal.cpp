// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/RemoteDesktopPortal.h"

#include "platform/wayland/PortalRequest.h"
#include "platform/wayland/ShortcutHold.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QThread>
#include <QThreadPool>

namespace {
const QString interface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
constexpr uint keyboardDevice = 1;
constexpr uint persistUntilRevoked = 2;
constexpr quint32 xKeyCodeOffset = 8;
constexpr quint32 leftControl = 29;
constexpr quint32 leftShift = 42;
constexpr int keyHoldMs = 30;
constexpr int callTimeoutMs = 3000;

QString reason(uint code, const QVariantMap& results)
{
    if (results.contains(QStringLiteral("error")))
        return results.value(QStringLiteral("error")).toString();
    return code == 1 ? QStringLiteral("the user declined") : QStringLiteral("refused");
}
} // namespace

std::unique_ptr<RemoteDesktopPortal> RemoteDesktopPortal::create(TokenStore tokens, Reporter report,
                                                                 std::shared_ptr<ShortcutHold> hold)
{
    if (!PortalRequest::isOnTheBus())
        return nullptr;
    return std::unique_ptr<RemoteDesktopPortal>(
        new RemoteDesktopPortal(std::move(tokens), std::move(report), std::move(hold)));
}

RemoteDesktopPortal::RemoteDesktopPortal(TokenStore tokens, Reporter report, std::shared_ptr<ShortcutHold> hold)
    : m_tokens(std::move(tokens)), m_report(std::move(report)), m_hold(std::move(hold))
{
}

RemoteDesktopPortal::~RemoteDesktopPortal()
{
    std::lock_guard lock(m_sessionMutex);
    if (!m_session.isEmpty()) {
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(PortalRequest::service, m_session,
                                           QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")),
            QDBus::NoBlock);
    }
}

void RemoteDesktopPortal::start()
{
    if (m_state != State::idle)
        return;
    m_state = State::starting;
    PortalRequest::interfaceVersion(interface, this, [this](uint version) {
        if (version == 0) {
            fail(QStringLiteral("remote-desktop session not available (the desktop portal has no remote desktop)"));
            return;
        }
        m_version = version;
        createSession();
    });
}

void RemoteDesktopPortal::createSession()
{
    const QVariantMap options{
        {QStringLiteral("session_handle_token"), PortalRequest::newToken(QStringLiteral("orvalin_rd"))}};
    PortalRequest::call(
        interface, QStringLiteral("CreateSession"), {}, options, this, [this](uint code, const QVariantMap& results) {
            if (code != 0) {
                fail(QStringLiteral("remote-desktop session not created (") + reason(code, results) + QLatin1Char(')'));
                return;
            }
            {
                std::lock_guard lock(m_sessionMutex);
                m_session = results.value(QStringLiteral("session_handle")).toString();
            }
            selectDevices();
        });
}

void RemoteDesktopPortal::fail(const QString& sentence)
{
    m_report(sentence);
    settle(State::failed);
}

void RemoteDesktopPortal::settle(State state)
{
    {
        std::lock_guard lock(m_sessionMutex);
        m_state = state;
    }
    m_settled.notify_all();
}

void RemoteDesktopPortal::selectDevices()
{
    // The keyring may take a moment; the token is read off the main thread and the request goes out on it.
    QThreadPool::globalInstance()->start([this] {
        const QString token = m_tokens.load ? m_tokens.load() : QString();
        QMetaObject::invokeMethod(
            this,
            [this, token] {
                QVariantMap options{{QStringLiteral("types"), keyboardDevice}};
                if (m_version >= 2) {
                    options.insert(QStringLiteral("persist_mode"), persistUntilRevoked);
                    if (!token.isEmpty())
                        options.insert(QStringLiteral("restore_token"), token);
                }
                // Without consent kept from an earlier run the desktop now shows its dialog.
                if ((m_version < 2 || token.isEmpty()) && m_asking)
                    m_asking();
                QString session;
                {
                    std::lock_guard lock(m_sessionMutex);
                    session = m_session;
                }
                PortalRequest::call(
                    interface, QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(session))},
                    options, this,
                    [this](uint code, const QVariantMap& results) {
                        if (code != 0) {
                            fail(QStringLiteral("remote-desktop keyboard not granted (") + reason(code, results) +
                                 QLatin1Char(')'));
                            return;
                        }
                        startSession();
                    },
                    PortalRequest::dialogDeadlineMs);
            },
            Qt::QueuedConnection);
    });
}

void RemoteDesktopPortal::startSession()
{
    QString session;
    {
        std::lock_guard lock(m_sessionMutex);
        session = m_session;
    }
    PortalRequest::call(
        interface, QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(session)), QString()}, {}, this,
        [this](uint code, const QVariantMap& results) {
            if (code != 0) {
                fail(QStringLiteral("remote-desktop session not started (") + reason(code, results) + QLatin1Char(')'));
                return;
            }
            if ((results.value(QStringLiteral("devices")).toUInt() & keyboardDevice) == 0) {
                fail(QStringLiteral("remote-desktop session started without a keyboard"));
                return;
            }
            const QString token = results.value(QStringLiteral("restore_token")).toString();
            if (!token.isEmpty() && m_tokens.save) {
                TokenStore tokens = m_tokens;
                QThreadPool::globalInstance()->start([tokens, token] { tokens.save(token); });
            }
            m_report(token.isEmpty() ? QStringLiteral("remote-desktop session started")
                                     : QStringLiteral("remote-desktop session started; consent kept for later runs"));
            settle(State::started);
        },
        PortalRequest::dialogDeadlineMs);
}

bool RemoteDesktopPortal::notifyKey(quint32 evdevCode, bool pressed)
{
    QString session;
    {
        std::lock_guard lock(m_sessionMutex);
        session = m_session;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path, interface,
                                                          QStringLiteral("NotifyKeyboardKeycode"));
    message << QVariant::fromValue(QDBusObjectPath(session)) << QVariantMap() << int(evdevCode)
            << uint(pressed ? 1 : 0);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, callTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool RemoteDesktopPortal::sendPasteShortcut(quint16 keyCode, bool withShift)
{
    if (keyCode <= xKeyCodeOffset)
        return false;
    {
        // The first paste that needs the session asks for it, and waits while the user answers the dialog.
        std::unique_lock lock(m_sessionMutex);
        if (m_state == State::idle)
            QMetaObject::invokeMethod(this, &RemoteDesktopPortal::start, Qt::QueuedConnection);
        const auto settled = [this] { return m_state == State::started || m_state == State::failed; };
        if (!m_settled.wait_for(lock, std::chrono::milliseconds(PortalRequest::dialogDeadlineMs + 5000), settled) ||
            m_state != State::started)
            return false;
    }
    // The user's own keys join these on the seat: let go of the shortcut first (whatever is still down after
    // the wait goes along, as nothing here can lift another keyboard's keys).
    if (m_hold)
        m_hold->waitUntilReleased(releaseWaitMs);
    // The portal takes evdev codes on the desktop's own keymap, which XWayland's key codes follow (plus 8).
    const quint32 v = keyCode - xKeyCodeOffset;
    bool ok = notifyKey(leftControl, true);
    if (withShift)
        ok = ok && notifyKey(leftShift, true);
    ok = ok && notifyKey(v, true);
    QThread::msleep(keyHoldMs);
    // Every key that went down comes up again, whatever failed in between.
    bool released = notifyKey(v, false);
    if (withShift)
        released = notifyKey(leftShift, false) && released;
    released = notifyKey(leftControl, false) && released;
    return ok && released;
}
