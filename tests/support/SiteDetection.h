// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Detection against one configured site, as most detection tests and the link reader want it.
#include "enrichment/Detection.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The reference the clipboard holds for a site at baseURL (and ID links under accountBaseURL), if any.
inline std::optional<Enrichment::DetectedRef> detectOnSite(Pasteboard& pasteboard, const QString& baseURL,
                                                           const QString& accountBaseURL)
{
    std::optional<Enrichment::ListedLink> found =
        Enrichment::detectRefOnSites(pasteboard, QStringList{baseURL}, accountBaseURL);
    if (!found)
        return std::nullopt;
    return std::move(found->ref);
}
