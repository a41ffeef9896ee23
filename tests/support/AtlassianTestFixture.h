// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ClientContext.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/FakePlatform.h"

#include <memory>
#include <optional>

// What the client, tab and connection tests start from: the local Atlassian service and a memory platform
// whose API gateway is that service. A test class inherits it beside QObject and reaches m_service and
// m_platform directly; a test that needs another starting point installs a new platform itself.
class AtlassianTestFixture {
protected:
    enum class CloudId { unknown, stored };

    /// A fresh service, then a fresh platform pointing the gateway at it.
    void startService(CloudId cloudId = CloudId::unknown);
    /// A fresh platform pointing the gateway at the running service; with CloudId::stored the site's cloud
    /// id counts as already discovered.
    void installPlatform(CloudId cloudId = CloudId::unknown);

    /// A client context for the local service (safe from any thread: it reads no settings): the gateway and
    /// the cloud ID as the platform was installed with, unless cloudId is given.
    ClientContext clientContext(const QString& site, const QString& email, const QString& token,
                                const std::optional<QString>& cloudId = std::nullopt) const;

    std::unique_ptr<AtlassianService> m_service;
    std::unique_ptr<FakePlatform> m_platform;
    QString m_gateway;
    QString m_storedCloudId;
};
