// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Detection without any shortcut, for checking the fast path against: every distinct candidate in order
// through the Jira and then the Confluence recogniser, and only then every candidate through the ID-link one.
// Used by the detection tests and the detection fuzz target.
#include "enrichment/Detection.h"

#include <QString>

#include <optional>
#include <variant>

namespace DetectionOracle {

struct Describe {
    QString operator()(const JiraRef& ref) const
    {
        return QStringLiteral("jira ") + ref.key + u' ' + ref.url + u' ' + ref.commentId.value_or(QStringLiteral("-"));
    }
    QString operator()(const ConfluenceRef& ref) const
    {
        return QStringLiteral("confluence ") + ref.pageId + u' ' + ref.spaceKey + u' ' + ref.typeLabel() + u' ' +
               ref.url;
    }
    QString operator()(const AccountRef& ref) const { return QStringLiteral("account ") + ref.id + u' ' + ref.url; }
};

/// One line naming what was found, or "none".
inline QString describe(const std::optional<Enrichment::DetectedRef>& ref)
{
    return ref ? std::visit(Describe{}, *ref) : QStringLiteral("none");
}

inline std::optional<Enrichment::DetectedRef> detectByRecognisers(Pasteboard& pasteboard, const QString& baseURL,
                                                                  const QString& accountBaseURL)
{
    const QStringList candidates = Enrichment::clipboardURLCandidates(pasteboard);
    for (const QString& candidate : candidates) {
        if (std::optional<JiraRef> jira = JiraClient::extractRef(candidate, baseURL))
            return Enrichment::DetectedRef{*jira};
        if (std::optional<ConfluenceRef> page = ConfluenceClient::extractRef(candidate, baseURL))
            return Enrichment::DetectedRef{*page};
    }
    const QString base = AccountClient::normalizedBase(accountBaseURL);
    if (base.isEmpty())
        return std::nullopt;
    for (const QString& candidate : candidates) {
        if (std::optional<AccountRef> account = AccountClient::extractRef(candidate, base))
            return Enrichment::DetectedRef{*account};
    }
    return std::nullopt;
}

} // namespace DetectionOracle
