// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ScreenLock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace {
// A bool answer of a method call; false when the service is missing, slow or says something else.
bool answersTrue(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                 const QString& method, const QVariantList& arguments = {})
{
    if (!bus.isConnected())
        return false;
    // Only a name that is there is asked: a call to a missing one could start a locker through D-Bus activation.
    const QDBusReply<bool> present = bus.interface()->isServiceRegistered(service);
    if (!present.isValid() || !present.value())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    const QDBusMessage reply = bus.call(message, QDBus::Block, ScreenLock::answerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    QVariant value = reply.arguments().constFirst();
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}
} // namespace

bool ScreenLock::isLocked()
{
    const QDBusConnection session = QDBusConnection::sessionBus();
    const QString freedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
    if (answersTrue(session, freedesktop, QStringLiteral("/ScreenSaver"), freedesktop, QStringLiteral("GetActive")) ||
        answersTrue(session, freedesktop, QStringLiteral("/org/freedesktop/ScreenSaver"), freedesktop,
                    QStringLiteral("GetActive")))
        return true;
    const QString gnome = QStringLiteral("org.gnome.ScreenSaver");
    if (answersTrue(session, gnome, QStringLiteral("/org/gnome/ScreenSaver"), gnome, QStringLiteral("GetActive")))
        return true;
    // logind knows the session by the caller's process; "auto" is that session.
    return answersTrue(QDBusConnection::systemBus(), QStringLiteral("org.freedesktop.login1"),
                       QStringLiteral("/org/freedesktop/login1/session/auto"),
                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                       {QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("LockedHint")});
}
