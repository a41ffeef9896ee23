// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/PortalRequest.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTimer>

#include <atomic>

namespace {
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

QString requestPath(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalRequest::path + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}
} // namespace

PortalResponseReceiver::PortalResponseReceiver(QObject* context, PortalRequest::Response response)
    : QObject(context), m_response(std::move(response))
{
}

void PortalResponseReceiver::response(uint code, const QVariantMap& results)
{
    finish(code, results);
}

void PortalResponseReceiver::finish(uint code, const QVariantMap& results)
{
    if (m_done)
        return;
    m_done = true;
    deleteLater();
    if (m_response)
        m_response(code, results);
}

QString PortalRequest::newToken(const QString& prefix)
{
    static std::atomic<int> counter = 0;
    return prefix + QString::number(++counter);
}

void PortalRequest::call(const QString& interface, const QString& method, const QVariantList& arguments,
                         QVariantMap options, QObject* context, Response response, int deadlineMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* receiver = new PortalResponseReceiver(context, std::move(response));
    const int deadline = deadlineMs > 0 ? deadlineMs : answerDeadlineMs.load();
    // A portal that takes the call and never answers must not hold what waits for it.
    QTimer::singleShot(deadline, receiver, [receiver, method, deadline] {
        receiver->finish(
            2, {{QStringLiteral("error"),
                 QStringLiteral("no answer to %1 within %2 s").arg(method).arg(deadline / 1000.0, 0, 'g', 3)}});
    });
    const QString token = newToken(QStringLiteral("orvalin"));
    options.insert(QStringLiteral("handle_token"), token);
    // WORKAROUND: QDBusConnection::connect takes bus signals only by slot name; there is no functor form.
    bus.connect(service, requestPath(bus, token), requestInterface, QStringLiteral("Response"), receiver,
                SLOT(response(uint, QVariantMap)));
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    QVariantList all = arguments;
    all.append(options);
    message.setArguments(all);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver, [receiver](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError())
            receiver->finish(2, {{QStringLiteral("error"), reply.error().message()}});
    });
}

void PortalRequest::interfaceVersion(const QString& interface, QObject* context,
                                     std::function<void(uint version)> version)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << interface << QStringLiteral("version");
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, answerDeadlineMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [version = std::move(version)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusPendingReply<QDBusVariant> reply = *w;
                         version(reply.isError() ? 0 : reply.value().variant().toUInt());
                     });
}

bool PortalRequest::isOnTheBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface* daemon = bus.interface();
    const QDBusReply<bool> owned = daemon->isServiceRegistered(service);
    if (owned.isValid() && owned.value())
        return true;
    const QDBusReply<QStringList> startable = daemon->activatableServiceNames();
    return startable.isValid() && startable.value().contains(service);
}
