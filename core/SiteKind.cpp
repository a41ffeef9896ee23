// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SiteKind.h"

#include <QUrl>

SiteKind SiteKinds::fromAddress(const QString& siteURL)
{
    QString text = siteURL.trimmed();
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("https://"));
    const QString host = QUrl(text, QUrl::TolerantMode).host().toLower();
    for (const QString& cloud : {QStringLiteral("atlassian.net"), QStringLiteral("jira.com")}) {
        if (host == cloud || host.endsWith(u'.' + cloud))
            return SiteKind::cloud;
    }
    return SiteKind::dataCenter;
}

QString SiteKinds::rawValue(SiteKind kind)
{
    return kind == SiteKind::cloud ? QStringLiteral("cloud") : QStringLiteral("dataCenter");
}

std::optional<SiteKind> SiteKinds::fromRawValue(QStringView raw)
{
    if (raw == u"cloud")
        return SiteKind::cloud;
    if (raw == u"dataCenter")
        return SiteKind::dataCenter;
    return std::nullopt;
}

QString SiteKinds::dataCenterTokenAccount(QStringView product)
{
    return QStringLiteral("datacenter-") + product.toString() + QStringLiteral("-token");
}
