// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Notifier.h"

#include <QList>

// Records every banner; a test can make the service fail as a missing notification daemon would.
class FakeNotifier final : public Notifier {
public:
    void notify(const NotificationRequest& request, Completion completion) override;

    void setFailure(const std::optional<QString>& error) { m_failure = error; }
    const QList<NotificationRequest>& requests() const { return m_requests; }
    /// The bodies, in order.
    QStringList messages() const;

private:
    QList<NotificationRequest> m_requests;
    std::optional<QString> m_failure;
};
