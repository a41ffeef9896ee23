// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// Keeps Orvalin to one process per user session: two processes would grab the same hotkeys and fight over
// the clipboard. The first process holds a lock file and listens on a local socket in the user's private
// runtime directory; a later launch finds the lock taken, asks the running process to show itself and exits.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Role {
        /// This process is the one Orvalin of the session.
        Primary,
        /// Another Orvalin runs and was asked to show itself; this process should exit.
        HandedOver,
        /// Another Orvalin holds the lock but did not answer.
        Unreachable,
    };

    /// The lock and the socket live in directory (by default the user's runtime directory) under name.
    explicit SingleInstance(QString directory = defaultDirectory(), QString name = defaultName(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultDirectory();
    static QString defaultName();

    /// Becomes the primary instance, or hands over to the one that already is.
    Role claim();

Q_SIGNALS:
    /// A later launch asked the primary instance to show itself.
    void activationRequested();

private:
    bool listen();
    bool handOver();

    QString m_directory;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
