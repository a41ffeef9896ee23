// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/InstanceBus.h"

#include <QObject>

#include <memory>

class QDBusMessage;

// The well-known name org.orvalin.Orvalin on the session bus, with the object /org/orvalin/Orvalin. The bus
// daemon gives a name to one connection at a time and frees it when that process ends, however it ends, so
// it is Orvalin's single-instance guard as well as its remote control; the D-Bus service file lets a call
// start Orvalin when none runs. A caller that waits for an answer and has left the bus by the time Orvalin reads
// its call (it gave up: Orvalin was stopped or busy) has cancelled it; the call is dropped, not carried out.
class DBusInstanceBus final : public InstanceBus {
public:
    enum class Connection {
        /// The process's session bus connection, which Orvalin keeps for its lifetime.
        Shared,
        /// A connection of its own, closed with this object: for asking before the application starts, so
        /// that the shared connection is first made by the application that will serve it.
        Private,
    };

    explicit DBusInstanceBus(Connection connection = Connection::Shared, QString service = defaultService(),
                             QString path = defaultPath());
    ~DBusInstanceBus() override;

    static QString defaultService();
    static QString defaultPath();
    static QString interfaceName();

    std::optional<bool> ownerExists() override;
    Claim claim(Handler handler) override;
    std::optional<QString> send(RemoteRequest request) override;
    QString lastError() const override { return m_error; }
    bool waitForOwner(std::chrono::milliseconds timeout, int endedFd) override;

private:
    void accept(RemoteRequest request, const QDBusMessage& message);

    struct Link;
    std::unique_ptr<Link> m_link;
    QString m_service;
    QString m_path;
    QString m_error;
    QObject m_context;
    QObject* m_exported = nullptr;
    bool m_owned = false;
    Handler m_handler;
};
