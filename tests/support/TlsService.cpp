// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TlsService.h"

#include <QFile>
#include <QMutexLocker>
#include <QProcess>
#include <QSemaphore>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

struct TlsService::State {
    mutable QMutex mutex;
    QList<QByteArray> requests;
    QByteArray answer;
};

TlsService::TlsService(int status, const QByteArray& body, const QList<QByteArray>& headers)
    : m_state(std::make_shared<State>())
{
    const QString keyPath = m_dir.filePath(QStringLiteral("key.pem"));
    const QString certPath = m_dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), keyPath,
                   QStringLiteral("-out"), certPath});
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
        return;
    QFile keyFile(keyPath);
    QFile certFile(certPath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
        return;
    const QSslKey key(keyFile.readAll(), QSsl::Ec);
    m_certificate = QSslCertificate(certFile.readAll());

    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nContent-Type: application/json\r\n";
    for (const QByteArray& header : headers)
        answer += header + "\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    m_state->answer = answer;

    m_thread.setObjectName(QStringLiteral("tls-service"));
    m_thread.start();
    QSemaphore ready;
    auto* server = new QSslServer;
    server->moveToThread(&m_thread);
    m_server = server;
    const auto state = m_state;
    QMetaObject::invokeMethod(
        server,
        [this, server, state, key, &ready] {
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(m_certificate);
            configuration.setPrivateKey(key);
            server->setSslConfiguration(configuration);
            QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [server, state] {
                while (QTcpSocket* next = server->nextPendingConnection()) {
                    auto* socket = qobject_cast<QSslSocket*>(next);
                    auto head = std::make_shared<QByteArray>();
                    QObject::connect(socket, &QSslSocket::readyRead, socket, [socket, state, head] {
                        *head += socket->readAll();
                        if (!head->contains("\r\n\r\n"))
                            return;
                        {
                            QMutexLocker lock(&state->mutex);
                            state->requests.append(head->left(head->indexOf("\r\n\r\n")));
                        }
                        socket->write(state->answer);
                        socket->disconnectFromHost();
                    });
                    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
                }
            });
            if (server->listen(QHostAddress::LocalHost, 0))
                m_port = server->serverPort();
            ready.release();
        },
        Qt::QueuedConnection);
    ready.acquire();
}

TlsService::~TlsService()
{
    if (m_server) {
        QObject* server = m_server;
        QMetaObject::invokeMethod(
            server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    }
    m_thread.quit();
    m_thread.wait();
}

QString TlsService::baseURL() const
{
    return QStringLiteral("https://127.0.0.1:") + QString::number(m_port);
}

void TlsService::trustInThisProcess() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(m_certificate);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QList<QByteArray> TlsService::requests() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->requests;
}
