// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include "core/AppInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {
// The one request a later launch may send; anything else on the socket is ignored.
const QByteArray kActivate = QByteArrayLiteral("activate\n");
constexpr int kConnectAttempts = 20;
constexpr int kAttemptMs = 100;
} // namespace

SingleInstance::SingleInstance(QString directory, QString name, QObject* parent)
    : QObject(parent), m_directory(std::move(directory)), m_name(std::move(name))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::defaultDirectory()
{
    // $XDG_RUNTIME_DIR: private to the user (mode 0700) and gone at log-out. Qt falls back to a private
    // directory of its own under /tmp when the variable is unset.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::defaultName()
{
    return AppInfo::bundleIdentifier;
}

SingleInstance::Role SingleInstance::claim()
{
    QDir().mkpath(m_directory);
    m_lock = std::make_unique<QLockFile>(QDir(m_directory).filePath(m_name + QStringLiteral(".lock")));
    // A lock left by a process that died is taken over (QLockFile checks that its owner still runs).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        if (listen())
            return Role::Primary;
        // Without the socket a later launch could not reach us, but this is still the one Orvalin.
        return Role::Primary;
    }
    return handOver() ? Role::HandedOver : Role::Unreachable;
}

bool SingleInstance::listen()
{
    const QString path = QDir(m_directory).filePath(m_name + QStringLiteral(".socket"));
    // Holding the lock means a socket file left here belongs to a process that is gone.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() < kActivate.size())
                    return;
                const bool activate = socket->read(kActivate.size()) == kActivate;
                socket->disconnectFromServer();
                if (activate)
                    Q_EMIT activationRequested();
            });
        }
    });
    return true;
}

bool SingleInstance::handOver()
{
    // The running process may be starting up and not listen yet: try for up to two seconds. This runs
    // before the event loop of a process that is about to exit, so waiting here blocks nothing else.
    const QString path = QDir(m_directory).filePath(m_name + QStringLiteral(".socket"));
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(kAttemptMs)) {
            socket.write(kActivate);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            if (sent)
                return true;
        } else {
            QThread::msleep(kAttemptMs);
        }
    }
    return false;
}
