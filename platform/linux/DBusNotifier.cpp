// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/DBusNotifier.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include <algorithm>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

QString escapeMarkup(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

int timeoutOf(std::chrono::milliseconds deadline)
{
    return int(std::max<qint64>(1, deadline.count()));
}
} // namespace

DBusNotifier::DBusNotifier(std::chrono::milliseconds deadline, std::chrono::milliseconds retryInterval,
                           std::chrono::milliseconds staleAfter)
    : m_deadline(deadline), m_staleAfter(staleAfter)
{
    m_retry.setInterval(retryInterval);
    QObject::connect(&m_retry, &QTimer::timeout, &m_context, [this] { lookForServer(); });
}

DBusNotifier::~DBusNotifier() = default;

void DBusNotifier::notify(const NotificationRequest& request, Completion completion)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        const QString error =
            bus.lastError().message().isEmpty() ? QStringLiteral("no session bus") : bus.lastError().message();
        QTimer::singleShot(0, &m_context, [completion, error] {
            if (completion)
                completion(error);
        });
        return;
    }
    if (m_waiting) {
        // The server did not answer the last time: this banner waits in place of the one before.
        wait(request);
        QTimer::singleShot(0, &m_context, [completion] {
            if (completion)
                completion(QStringLiteral("the notification server does not answer; the banner waits for it"));
        });
        return;
    }
    m_queue.append({request, std::move(completion)});
    if (!m_busy)
        sendNext();
}

void DBusNotifier::sendNext()
{
    if (m_queue.isEmpty())
        return;
    m_busy = true;
    // Named copies rather than a structured binding: clang 14 cannot capture a binding in a lambda.
    const std::pair<NotificationRequest, Completion> next = m_queue.takeFirst();
    const NotificationRequest request = next.first;
    const Completion completion = next.second;
    if (m_waiting) {
        // Queued before the server went away: it waits as well, the newest in place of the older.
        wait(request);
        finish(completion, QStringLiteral("the notification server does not answer; the banner waits for it"));
        return;
    }
    if (m_bodyMarkup) {
        send(request, completion);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(
            QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities")),
            timeoutOf(m_deadline)),
        &m_context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context,
                     [this, request, completion](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         QDBusPendingReply<QStringList> reply = *call;
                         if (reply.isError()) {
                             if (serverAway(reply.error()))
                                 wait(request);
                             finish(completion, reply.error().message());
                             return;
                         }
                         m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
                         send(request, completion);
                     });
}

void DBusNotifier::send(const NotificationRequest& request, const Completion& completion)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    QVariantMap hints;
    if (!request.desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), request.desktopEntry);
    call << request.appName << m_lastId << request.desktopEntry << request.summary
         << (*m_bodyMarkup ? escapeMarkup(request.body) : request.body) << QStringList() << hints << int(-1);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, timeoutOf(m_deadline)), &m_context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context,
                     [this, request, completion](QDBusPendingCallWatcher* pending) {
                         pending->deleteLater();
                         const QDBusPendingReply<uint> reply = *pending;
                         if (reply.isError()) {
                             if (serverAway(reply.error()))
                                 wait(request);
                             finish(completion, reply.error().message());
                             return;
                         }
                         m_lastId = reply.value();
                         finish(completion, std::nullopt);
                     });
}

void DBusNotifier::finish(const Completion& completion, const std::optional<QString>& error)
{
    m_busy = false;
    if (completion)
        completion(error);
    sendNext();
}

bool DBusNotifier::serverAway(const QDBusError& error)
{
    // No reply in time (hung or stopped), nobody owning the name, or the server gone mid-call.
    const QDBusError::ErrorType type = error.type();
    return type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut ||
           type == QDBusError::ServiceUnknown || type == QDBusError::NoServer || type == QDBusError::Disconnected ||
           error.name() == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
}

void DBusNotifier::wait(const NotificationRequest& request)
{
    QElapsedTimer since;
    since.start();
    m_waiting = Waiting{request, since};
    if (!m_watcher) {
        // A server that starts (again) takes the name: the banner goes to it at once.
        m_watcher = std::make_unique<QDBusServiceWatcher>(service, QDBusConnection::sessionBus(),
                                                          QDBusServiceWatcher::WatchForRegistration);
        QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceRegistered, &m_context,
                         [this] { lookForServer(); });
    }
    if (!m_retry.isActive())
        m_retry.start();
}

void DBusNotifier::lookForServer()
{
    if (!m_waiting) {
        m_retry.stop();
        return;
    }
    if (m_waiting->since.elapsed() > m_staleAfter.count()) {
        m_waiting.reset();
        m_retry.stop();
        return;
    }
    if (m_looking)
        return;
    m_looking = true;
    // A question that shows nothing: a server that is still stopped collects these, not banners. It also tells
    // whether a new server reads markup.
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(
            QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities")),
            timeoutOf(m_deadline)),
        &m_context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        m_looking = false;
        QDBusPendingReply<QStringList> reply = *call;
        if (reply.isError() || !m_waiting)
            return;
        m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        m_retry.stop();
        const NotificationRequest request = m_waiting->request;
        m_waiting.reset();
        m_queue.prepend({request, Completion()});
        if (!m_busy)
            sendNext();
    });
}
