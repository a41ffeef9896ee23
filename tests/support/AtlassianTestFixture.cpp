// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/AtlassianTestFixture.h"

#include <chrono>

void AtlassianTestFixture::startService(CloudId cloudId)
{
    m_service = std::make_unique<AtlassianService>();
    installPlatform(cloudId);
}

void AtlassianTestFixture::installPlatform(CloudId cloudId)
{
    m_gateway = m_service->gatewayURL();
    m_storedCloudId = cloudId == CloudId::stored ? m_service->cloudId() : QString();
    QVariantMap defaults{{QStringLiteral("apiGatewayURL"), m_gateway}};
    if (cloudId == CloudId::stored)
        defaults.insert(QStringLiteral("jiraCloudId"), m_storedCloudId);
    m_platform = std::make_unique<FakePlatform>(defaults);
}

ClientContext AtlassianTestFixture::clientContext(const QString& site, const QString& email, const QString& token,
                                                  const std::optional<QString>& cloudId) const
{
    ClientContext context;
    context.http = &m_platform->http();
    context.gateway = m_gateway;
    context.cloudId = cloudId.value_or(m_storedCloudId);
    context.site = site;
    context.email = email;
    context.token = token;
    return context;
}
