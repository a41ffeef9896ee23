// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "platform/DefaultsStore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// A JSON object from site text to "cloud" or "dataCenter". Settings from before Data Center sites have no
// such key: every site of theirs is Cloud.
const QString kSiteKinds = QStringLiteral("siteKinds");
} // namespace

void Settings::loadSiteKinds()
{
    m_siteKinds.clear();
    const QVariant stored = m_defaults.value(kSiteKinds);
    if (stored.typeId() != QMetaType::QString)
        return;
    const QJsonObject object = QJsonDocument::fromJson(stored.toString().toUtf8()).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (const std::optional<SiteKind> kind = SiteKinds::fromRawValue(it.value().toString()))
            m_siteKinds.insert(it.key(), *kind);
    }
}

SiteKind Settings::kindOfSite(qsizetype site) const
{
    const QStringList sites = siteURLs();
    if (site < 0 || site >= sites.size())
        return SiteKind::cloud;
    return m_siteKinds.value(sites.at(site), SiteKind::cloud);
}

void Settings::setKindOfSite(qsizetype site, SiteKind kind)
{
    const QStringList sites = siteURLs();
    if (site < 0 || site >= sites.size())
        return;
    const bool differs = kindOfSite(site) != kind;
    m_siteKinds.insert(sites.at(site), kind);
    // The kinds of sites no longer listed are forgotten.
    QJsonObject object;
    for (auto it = m_siteKinds.begin(); it != m_siteKinds.end();) {
        if (!sites.contains(it.key())) {
            it = m_siteKinds.erase(it);
            continue;
        }
        object.insert(it.key(), SiteKinds::rawValue(it.value()));
        ++it;
    }
    store(kSiteKinds, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    if (differs)
        Q_EMIT siteKindsChanged();
}
