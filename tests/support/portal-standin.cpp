// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the desktop portal on the test session bus, with the global-shortcuts and remote-desktop
// interfaces a desktop like KDE offers:
//   orvalin-test-portal [--offer global-shortcuts,remote-desktop] [--restore-token TOKEN] [--bind-nothing yes]
//                       [--silent METHOD]
// Prints "ready" once it owns the portal's name, then one line per call it answers:
//   CreateSession <interface> <session>          BindShortcuts <session> <id>=<preferred trigger> ...
//   Close <session>                              SelectDevices <session> types=<n> persist_mode=<n> restore_token=<t>
//   Start <session>                              NotifyKeyboardKeycode <session> <keycode> <state>
// Reads commands from standard input: "activate <shortcut id>" and "deactivate <shortcut id>" emit Activated and
// Deactivated for the last bound session, as a desktop does when the shortcut is pressed and let go.
// Every request is granted; Start hands out TOKEN as the restore token when one is given. With --bind-nothing,
// BindShortcuts answers with an empty list, as Plasma 5.27's portal does; a METHOD named by --silent takes the
// call and never sends its answer.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString globalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");

void say(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString senderPart(const QString& sender)
{
    QString part = sender.mid(1);
    part.replace(QLatin1Char('.'), QLatin1Char('_'));
    return part;
}

struct Shortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}
} // namespace

Q_DECLARE_METATYPE(Shortcut)

class Portal final : public QDBusVirtualObject {
public:
    Portal(QStringList offered, QString restoreToken, bool bindNothing, QString silent)
        : m_offered(std::move(offered)), m_restoreToken(std::move(restoreToken)), m_bindNothing(bindNothing),
          m_silent(std::move(silent))
    {
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        const QVariantList args = message.arguments();
        if (message.interface() == QStringLiteral("org.freedesktop.DBus.Properties") && member == QStringLiteral("Get"))
            return property(message, connection, args.value(0).toString(), args.value(1).toString());
        if (message.interface() == QStringLiteral("org.freedesktop.portal.Session") &&
            member == QStringLiteral("Close")) {
            say(QStringLiteral("Close ") + message.path());
            connection.send(message.createReply());
            return true;
        }
        if (!m_offered.contains(message.interface())) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                                     QStringLiteral("not offered")));
            return true;
        }
        const QString interface = message.interface().section(QLatin1Char('.'), -1);
        if (member == QStringLiteral("CreateSession")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(args.value(0));
            const QString session = portalPath + QStringLiteral("/session/") + senderPart(message.service()) +
                                    QLatin1Char('/') + options.value(QStringLiteral("session_handle_token")).toString();
            say(QStringLiteral("CreateSession ") + interface + QLatin1Char(' ') + session);
            respond(message, connection, options, {{QStringLiteral("session_handle"), session}});
            return true;
        }
        if (member == QStringLiteral("BindShortcuts")) {
            const QString session = args.value(0).value<QDBusObjectPath>().path();
            const auto shortcuts = qdbus_cast<QList<Shortcut>>(args.value(1).value<QDBusArgument>());
            QString line = QStringLiteral("BindShortcuts ") + session;
            QList<Shortcut> bound;
            for (const Shortcut& shortcut : shortcuts) {
                const QString trigger = shortcut.properties.value(QStringLiteral("preferred_trigger")).toString();
                line += QLatin1Char(' ') + shortcut.id + QLatin1Char('=') + trigger;
                bound.append(
                    {shortcut.id,
                     {{QStringLiteral("description"), shortcut.properties.value(QStringLiteral("description"))},
                      {QStringLiteral("trigger_description"), trigger}}});
            }
            m_boundSession = session;
            say(line);
            if (m_bindNothing)
                bound.clear();
            respond(message, connection, qdbus_cast<QVariantMap>(args.value(3)),
                    {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
            return true;
        }
        if (member == QStringLiteral("SelectDevices")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(args.value(1));
            say(QStringLiteral("SelectDevices ") + args.value(0).value<QDBusObjectPath>().path() +
                QStringLiteral(" types=") + options.value(QStringLiteral("types")).toString() +
                QStringLiteral(" persist_mode=") + options.value(QStringLiteral("persist_mode")).toString() +
                QStringLiteral(" restore_token=") + options.value(QStringLiteral("restore_token")).toString());
            respond(message, connection, options, {});
            return true;
        }
        if (member == QStringLiteral("Start")) {
            say(QStringLiteral("Start ") + args.value(0).value<QDBusObjectPath>().path());
            QVariantMap results{{QStringLiteral("devices"), uint(1)}};
            if (!m_restoreToken.isEmpty())
                results.insert(QStringLiteral("restore_token"), m_restoreToken);
            respond(message, connection, qdbus_cast<QVariantMap>(args.value(2)), results);
            return true;
        }
        if (member == QStringLiteral("NotifyKeyboardKeycode")) {
            say(QStringLiteral("NotifyKeyboardKeycode ") + args.value(0).value<QDBusObjectPath>().path() +
                QLatin1Char(' ') + QString::number(args.value(2).toInt()) + QLatin1Char(' ') +
                QString::number(args.value(3).toUInt()));
            connection.send(message.createReply());
            return true;
        }
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
        return true;
    }

    void activate(const QString& id, bool pressed)
    {
        const QString name = pressed ? QStringLiteral("Activated") : QStringLiteral("Deactivated");
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, globalShortcuts, name);
        signal << QVariant::fromValue(QDBusObjectPath(m_boundSession)) << id << qulonglong(0) << QVariantMap();
        QDBusConnection::sessionBus().send(signal);
        say(name + QLatin1Char(' ') + id);
    }

private:
    bool property(const QDBusMessage& message, const QDBusConnection& connection, const QString& interface,
                  const QString& name)
    {
        if (!m_offered.contains(interface)) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                     QStringLiteral("No such interface")));
            return true;
        }
        QVariant value;
        if (name == QStringLiteral("version"))
            value = uint(interface == remoteDesktop ? 2 : 1);
        else if (name == QStringLiteral("AvailableDeviceTypes"))
            value = uint(7);
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        return true;
    }

    // The portal's pattern: the call returns the request's path, the answer follows as its Response signal.
    void respond(const QDBusMessage& message, const QDBusConnection& connection, const QVariantMap& options,
                 const QVariantMap& results)
    {
        const QString request = portalPath + QStringLiteral("/request/") + senderPart(message.service()) +
                                QLatin1Char('/') + options.value(QStringLiteral("handle_token")).toString();
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        if (message.member() == m_silent)
            return;
        QTimer::singleShot(0, [request, results] {
            QDBusMessage signal = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            signal << uint(0) << results;
            QDBusConnection::sessionBus().send(signal);
        });
    }

    QStringList m_offered;
    QString m_restoreToken;
    bool m_bindNothing = false;
    QString m_silent;
    QString m_boundSession;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    QStringList offered{globalShortcuts, remoteDesktop};
    QString restoreToken;
    bool bindNothing = false;
    QString silent;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == QStringLiteral("--offer")) {
            offered.clear();
            for (const QString& name : arguments.at(i + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                offered.append(name == QStringLiteral("remote-desktop") ? remoteDesktop : globalShortcuts);
        } else if (arguments.at(i) == QStringLiteral("--restore-token")) {
            restoreToken = arguments.at(i + 1);
        } else if (arguments.at(i) == QStringLiteral("--bind-nothing")) {
            bindNothing = arguments.at(i + 1) == QStringLiteral("yes");
        } else if (arguments.at(i) == QStringLiteral("--silent")) {
            silent = arguments.at(i + 1);
        }
    }
    Portal portal(offered, restoreToken, bindNothing, silent);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(portalPath, &portal, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fputs("cannot take the portal's name\n", stderr);
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        for (const QByteArray& line : QByteArray(buffer, n).split('\n')) {
            if (line.startsWith("activate "))
                portal.activate(QString::fromUtf8(line.mid(9).trimmed()), true);
            else if (line.startsWith("deactivate "))
                portal.activate(QString::fromUtf8(line.mid(11).trimmed()), false);
        }
    });
    say(QStringLiteral("ready"));
    return app.exec();
}
