// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ClientSettings.h"

#include "core/Dispatch.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSemaphore>

#include <memory>

namespace {
// How long a background read waits for the main thread to refresh a stale copy. The main thread never
// waits for the clients, so this only runs out while the application is shutting down.
constexpr int kRefreshWaitMs = 5000;
} // namespace

ClientSettings& ClientSettings::instance()
{
    // Never deleted: background readers can never reach a destroyed copy.
    static ClientSettings* copy = [] {
        auto* created = new ClientSettings;
        if (auto* app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return *copy;
}

ClientSettings::Values ClientSettings::current()
{
    ClientSettings& self = instance();
    if (Dispatch::isMainThread()) {
        self.refresh();
        return self.snapshot();
    }
    {
        QMutexLocker lock(&self.m_mutex);
        if (self.m_attached)
            return self.m_values;
    }
    auto refreshed = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        &self,
        [&self, refreshed] {
            self.refresh();
            refreshed->release();
        },
        Qt::QueuedConnection);
    refreshed->tryAcquire(1, kRefreshWaitMs);
    return self.snapshot();
}

void ClientSettings::storeCloudId(const QString& cloudId)
{
    ClientSettings& self = instance();
    {
        QMutexLocker lock(&self.m_mutex);
        self.m_values.cloudId = cloudId;
    }
    Dispatch::toMain([cloudId] { Settings::shared().setCloudId(cloudId); });
}

void ClientSettings::attach()
{
    instance().refresh();
}

void ClientSettings::refresh()
{
    Settings& settings = Settings::shared();
    if (m_source != &settings) {
        m_source = &settings;
        connect(&settings, &Settings::cloudIdChanged, this, &ClientSettings::refresh);
        connect(&settings, &QObject::destroyed, this, [this] {
            QMutexLocker lock(&m_mutex);
            m_attached = false;
        });
    }
    QMutexLocker lock(&m_mutex);
    m_values = {settings.apiGatewayURL(), settings.cloudId()};
    m_attached = true;
}

ClientSettings::Values ClientSettings::snapshot()
{
    QMutexLocker lock(&m_mutex);
    Values values = m_values;
    if (values.gateway.isEmpty())
        values.gateway = Settings::defaultAPIGatewayURL;
    return values;
}
