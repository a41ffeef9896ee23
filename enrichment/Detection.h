// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/AccountClient.h"
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class Pasteboard;

namespace Enrichment {
/// What the clipboard holds: a Jira issue, a Confluence page or blog post, or a record id.
using DetectedRef = std::variant<JiraRef, ConfluenceRef, AccountRef>;

/// A reference and the configured site it belongs to (an index into the sites given; 0 for an ID link).
struct ListedLink {
    DetectedRef ref;
    qsizetype site = 0;

    bool operator==(const ListedLink&) const = default;
};

/// Recognises the first reference among the clipboard's candidates, Jira before Confluence before ID links
/// (those under accountBaseURL, the ID-link base setting): candidate by candidate, each tried against every
/// site in order.
std::optional<ListedLink> detectRefOnSites(Pasteboard& pasteboard, const QStringList& sites,
                                           const QString& accountBaseURL);
} // namespace Enrichment
