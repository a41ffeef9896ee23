// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeNotifier.h"

#include <QCoreApplication>

void FakeNotifier::notify(const NotificationRequest& request, Completion completion)
{
    m_requests.append(request);
    if (!completion)
        return;
    // The real service answers on a later turn of the main loop; so does the fake.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion, failure = m_failure] { completion(failure); }, Qt::QueuedConnection);
}

QStringList FakeNotifier::messages() const
{
    QStringList bodies;
    for (const auto& request : m_requests)
        bodies.append(request.body);
    return bodies;
}
