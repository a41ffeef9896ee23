// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

// An https server on 127.0.0.1 with a certificate made for this run (by openssl), answering every request
// with one fixed response. It runs on its own thread and keeps the request lines it saw. Only a process that
// trusts certificate() (see trustInThisProcess()) can talk to it.
class TlsService final {
public:
    /// status and body of every answer; extra headers as "Name: value" lines.
    TlsService(int status, const QByteArray& body, const QList<QByteArray>& headers = {});
    ~TlsService();
    TlsService(const TlsService&) = delete;
    TlsService& operator=(const TlsService&) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    /// "https://127.0.0.1:<port>".
    QString baseURL() const;
    QSslCertificate certificate() const { return m_certificate; }
    /// Adds the certificate to the default TLS configuration of this process.
    void trustInThisProcess() const;
    /// The request heads received, each as sent (request line and header lines).
    QList<QByteArray> requests() const;

    struct State;

private:
    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QThread m_thread;
    std::shared_ptr<State> m_state;
    QObject* m_server = nullptr;
    quint16 m_port = 0;
};
