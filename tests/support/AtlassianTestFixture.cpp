// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/AtlassianTestFixture.h"

void AtlassianTestFixture::startService(CloudId cloudId)
{
    m_service = std::make_unique<AtlassianService>();
    installPlatform(cloudId);
}

void AtlassianTestFixture::installPlatform(CloudId cloudId)
{
    QVariantMap defaults{{QStringLiteral("apiGatewayURL"), m_service->gatewayURL()}};
    if (cloudId == CloudId::stored)
        defaults.insert(QStringLiteral("jiraCloudId"), m_service->cloudId());
    m_platform = std::make_unique<FakePlatform>(defaults);
}
