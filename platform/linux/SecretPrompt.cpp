// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SecretPrompt.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {
const QString promptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
}

void SecretPrompt::completed(bool dismissed, const QDBusVariant& result)
{
    if (m_completed)
        return;
    m_completed = true;
    m_dismissed = dismissed;
    m_result = result.variant();
    Q_EMIT finished();
}

std::optional<QVariant> SecretPrompt::run(QDBusConnection& bus, const QString& service, const QString& path,
                                          const QDeadlineTimer& deadline)
{
    // Made before anything that needs this thread's event dispatcher.
    QEventLoop loop;
    SecretPrompt prompt;
    // WORKAROUND: QDBusConnection::connect takes bus signals only by slot name; there is no functor form.
    // Listening starts before the prompt is shown, so an answer that comes at once is not missed.
    if (!bus.connect(service, path, promptInterface, QStringLiteral("Completed"), &prompt,
                     SLOT(completed(bool, QDBusVariant))))
        return std::nullopt;
    const auto stopListening = [&] {
        bus.disconnect(service, path, promptInterface, QStringLiteral("Completed"), &prompt,
                       SLOT(completed(bool, QDBusVariant)));
    };

    QDBusMessage show = QDBusMessage::createMethodCall(service, path, promptInterface, QStringLiteral("Prompt"));
    // No window of ours to attach the dialog to.
    show << QString();
    const qint64 left = deadline.remainingTime();
    const QDBusMessage shown =
        left == 0 ? QDBusMessage() : bus.call(show, QDBus::Block, left < 0 ? -1 : int(std::max<qint64>(left, 1)));
    if (shown.type() != QDBusMessage::ReplyMessage) {
        stopListening();
        return std::nullopt;
    }
    if (!prompt.m_completed) {
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&prompt, &SecretPrompt::finished, &loop, &QEventLoop::quit);
        const qint64 wait = deadline.remainingTime();
        if (wait != 0) {
            if (wait > 0)
                timeout.start(int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
            loop.exec();
        }
    }
    stopListening();
    // Nobody answered in time: the caller gives up, and the dialog is left for the keyring to close when the
    // user answers or cancels it (an unlock that goes through then serves the next press). It is not dismissed:
    // gnome-keyring-daemon aborts on a Dismiss that arrives while its unlock dialog is still asking (42.1,
    // an assertion in gkd-secret-unlock.c), and with it every secret of the session.
    if (!prompt.m_completed || prompt.m_dismissed)
        return std::nullopt;
    return prompt.m_result;
}
