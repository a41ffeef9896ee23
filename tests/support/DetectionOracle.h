// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Detection without any shortcut, for checking the fast path against: every distinct candidate in order
// through the Jira and then the Confluence recogniser, and only then every candidate through the ID-link one.
// Used by the detection tests and the detection fuzz target.
#include "enrichment/ClipboardCandidates.h"
#include "enrichment/Detection.h"

#include <QSet>
#include <QString>
#include <QStringList>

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

/// Distinct, non-empty candidate strings from the plain-text and HTML flavours, in the order collected.
inline QStringList clipboardURLCandidates(Pasteboard& pasteboard)
{
    const Enrichment::ClipboardCandidates collected(pasteboard);
    QStringList candidates;
    QSet<QStringView> seen;
    for (qsizetype i = 0; i < collected.slices.size(); ++i) {
        const QStringView candidate = collected.slices.at(i);
        // The whole plain text comes first; collection already dropped its repeats.
        if (i == 0 && collected.plain) {
            if (!candidate.isEmpty())
                candidates.append(candidate.toString());
            continue;
        }
        const qsizetype before = seen.size();
        seen.insert(candidate);
        if (!candidate.isEmpty() && seen.size() != before)
            candidates.append(candidate.toString());
    }
    return candidates;
}

inline std::optional<Enrichment::DetectedRef> detectByRecognisers(Pasteboard& pasteboard, const QString& baseURL,
                                                                  const QString& accountBaseURL)
{
    const QStringList candidates = clipboardURLCandidates(pasteboard);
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
