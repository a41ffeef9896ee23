// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/DBusInstanceBus.h"

#include "platform/linux/DBusControlAdaptor.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

namespace {
// A caller waits this long for the running Orvalin to accept a request; it accepts at once unless it is
// still starting up.
constexpr int kAcceptTimeoutMs = 10000;

QString methodFor(RemoteRequest request)
{
    switch (request) {
    case RemoteRequest::EnrichAndPaste:
        return QStringLiteral("EnrichAndPaste");
    case RemoteRequest::EnrichClipboardOnly:
        return QStringLiteral("EnrichClipboardOnly");
    case RemoteRequest::ShowPreferences:
        return QStringLiteral("ShowPreferences");
    case RemoteRequest::ShowLogs:
        return QStringLiteral("ShowLogs");
    case RemoteRequest::Quit:
        return QStringLiteral("Quit");
    }
    return {};
}

QString describe(const QDBusError& error, const QString& fallback)
{
    return error.message().isEmpty() ? fallback : error.message();
}
} // namespace

struct DBusInstanceBus::Link {
    QString name;
    QDBusConnection bus;
};

DBusInstanceBus::DBusInstanceBus(Connection connection, QString service, QString path)
    : m_service(std::move(service)), m_path(std::move(path))
{
    if (connection == Connection::Shared) {
        m_link = std::make_unique<Link>(Link{{}, QDBusConnection::sessionBus()});
        return;
    }
    static QAtomicInt serial;
    const QString name = QStringLiteral("orvalin-instance-%1").arg(serial.fetchAndAddRelaxed(1));
    m_link = std::make_unique<Link>(Link{name, QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)});
}

DBusInstanceBus::~DBusInstanceBus()
{
    // The name goes first, so that an Orvalin started right now owns it instead of handing over to this one.
    if (m_owned && m_link->bus.isConnected() && m_link->bus.interface())
        m_link->bus.interface()->unregisterService(m_service);
    if (m_exported) {
        m_link->bus.unregisterObject(m_path);
        delete m_exported;
    }
    if (!m_link->name.isEmpty())
        QDBusConnection::disconnectFromBus(m_link->name);
}

QString DBusInstanceBus::defaultService()
{
    return QStringLiteral("org.orvalin.Orvalin");
}

QString DBusInstanceBus::defaultPath()
{
    return QStringLiteral("/org/orvalin/Orvalin");
}

QString DBusInstanceBus::interfaceName()
{
    return QStringLiteral("org.orvalin.Orvalin");
}

std::optional<bool> DBusInstanceBus::ownerExists()
{
    QDBusConnection& bus = m_link->bus;
    if (!bus.isConnected() || !bus.interface()) {
        m_error = describe(bus.lastError(), QStringLiteral("no session bus"));
        return std::nullopt;
    }
    const QDBusReply<bool> reply = bus.interface()->isServiceRegistered(m_service);
    if (!reply.isValid()) {
        m_error = describe(reply.error(), QStringLiteral("the session bus did not answer"));
        return std::nullopt;
    }
    return reply.value();
}

InstanceBus::Claim DBusInstanceBus::claim(Handler handler)
{
    QDBusConnection& bus = m_link->bus;
    if (!bus.isConnected() || !bus.interface()) {
        m_error = describe(bus.lastError(), QStringLiteral("no session bus"));
        return Claim::Unavailable;
    }
    m_handler = std::move(handler);
    // The object goes up before the name: a call that arrives the moment the name is ours must find it.
    if (!m_exported) {
        m_exported = new QObject;
        new DBusControlAdaptor(
            m_exported, [this](RemoteRequest request, const QDBusMessage& message) { accept(request, message); });
        if (!bus.registerObject(m_path, m_exported, QDBusConnection::ExportAdaptors)) {
            m_error = describe(bus.lastError(), QStringLiteral("could not publish ") + m_path);
            delete m_exported;
            m_exported = nullptr;
            return Claim::Unavailable;
        }
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        m_service, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        m_error = describe(reply.error(), QStringLiteral("the session bus refused the name ") + m_service);
        return Claim::Unavailable;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_owned = true;
        return Claim::Owned;
    }
    bus.unregisterObject(m_path);
    delete m_exported;
    m_exported = nullptr;
    return Claim::OwnedByAnother;
}

std::optional<QString> DBusInstanceBus::send(RemoteRequest request)
{
    QDBusConnection& bus = m_link->bus;
    if (!bus.isConnected()) {
        m_error = describe(bus.lastError(), QStringLiteral("no session bus"));
        return m_error;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, interfaceName(), methodFor(request));
    // Only the process that owns the name now: if it has just gone, the caller starts Orvalin itself.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kAcceptTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return std::nullopt;
}

void DBusInstanceBus::accept(RemoteRequest request, const QDBusMessage& message)
{
    const auto carryOut = [this, request] {
        // Answered first, carried out on the next turn.
        QTimer::singleShot(0, &m_context, [this, request] {
            if (m_handler)
                m_handler(request);
        });
    };
    // A caller that sent the request without waiting for an answer (dbus-send without --print-reply) cannot have
    // given up on it.
    if (!message.isReplyRequired()) {
        carryOut();
        return;
    }
    // One that waits may have stopped waiting by now: Orvalin was stopped, or busy, while the call sat in its
    // queue, the caller's time ran out and it reported a failure. A caller that has left the bus has cancelled its
    // request; whether it is still there, only the bus daemon knows for sure, so it is asked, without blocking.
    message.setDelayedReply(true);
    QDBusConnection bus = m_link->bus;
    QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << message.service();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), &m_context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context,
                     [bus, message, carryOut](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusPendingReply<bool> waiting = *finished;
                         // Carried out only when the caller is known to wait; a bus that cannot say would not
                         // deliver the answer either, and the caller then reports a failure.
                         if (!waiting.isValid() || !waiting.value())
                             return;
                         bus.send(message.createReply());
                         carryOut();
                     });
}

bool DBusInstanceBus::waitForOwner(std::chrono::milliseconds timeout, int endedFd)
{
    QDBusConnection& bus = m_link->bus;
    if (!bus.isConnected() || !bus.interface()) {
        m_error = describe(bus.lastError(), QStringLiteral("no session bus"));
        return false;
    }
    // This runs before any application does, in a process that only hands a request over: the loop is the
    // process's only one. The watch goes up before the question, so that a name taken in between is not missed
    // (the bus daemon handles one connection's messages in order).
    QEventLoop loop;
    bool owned = false;
    QDBusServiceWatcher watcher(m_service, bus, QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, [&] {
        owned = true;
        loop.quit();
    });
    if (const auto exists = ownerExists(); exists != false)
        return exists == true;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeout);
    std::unique_ptr<QSocketNotifier> ended;
    if (endedFd >= 0) {
        ended = std::make_unique<QSocketNotifier>(endedFd, QSocketNotifier::Read);
        QObject::connect(ended.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
    loop.exec();
    // The name may have been taken just as the process ended or the time ran out.
    return owned || ownerExists() == true;
}
