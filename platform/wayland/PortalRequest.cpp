// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/PortalRequest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <atomic>

namespace {
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
constexpr int probeTimeoutMs = 3000;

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
                         QVariantMap options, QObject* context, Response response)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* receiver = new PortalResponseReceiver(context, std::move(response));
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

uint PortalRequest::interfaceVersion(const QString& interface)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << interface << QStringLiteral("version");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, probeTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
}
