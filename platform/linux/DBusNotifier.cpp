// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/DBusNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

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
} // namespace

DBusNotifier::DBusNotifier() = default;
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
    if (m_bodyMarkup) {
        send(request, completion);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
                                                    service, path, interface, QStringLiteral("GetCapabilities"))),
                                                &m_context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context,
                     [this, request, completion](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         QDBusPendingReply<QStringList> reply = *call;
                         if (reply.isError()) {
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
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), &m_context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context,
                     [this, completion](QDBusPendingCallWatcher* pending) {
                         pending->deleteLater();
                         const QDBusPendingReply<uint> reply = *pending;
                         if (reply.isError()) {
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
