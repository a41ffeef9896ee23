// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <optional>

class QDBusConnection;

// A Secret Service prompt (unlock a collection, confirm a deletion): asked for with Prompt(""), answered later
// by its Completed signal once the user has typed the password or closed the dialog. The caller waits in a
// local event loop on its own thread, which is the keyring queue's and never the main thread, at most until
// its deadline; a prompt still open then is left to the keyring, which closes it when the user answers.
class SecretPrompt final : public QObject {
    Q_OBJECT
public:
    /// Runs the prompt at path; its result when the user went through with it, nothing when the prompt was
    /// dismissed, failed or outlasted the deadline.
    static std::optional<QVariant> run(QDBusConnection& bus, const QString& service, const QString& path,
                                       const QDeadlineTimer& deadline);

Q_SIGNALS:
    void finished();

private Q_SLOTS:
    void completed(bool dismissed, const QDBusVariant& result);

private:
    SecretPrompt() = default;

    bool m_completed = false;
    bool m_dismissed = true;
    QVariant m_result;
};
