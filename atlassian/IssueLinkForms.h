// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <optional>

struct LinkPath;

// The Jira link forms besides "/browse/KEY" that people copy from the address bar: a board, backlog, list
// or search with the issue open beside it ("selectedIssue=KEY"), the project issue views of Jira Software
// and Jira Work Management, a service-desk queue and a customer-portal request. Each names one issue; the
// link that is written for it is always the issue's own "/browse/" link.
namespace IssueLinkForms {
/// A letter, then letters or digits, "-", then digits (ASCII only).
bool isIssueKey(QStringView text);
/// The key, as written, that the path and query of a link on the site name, or nothing.
std::optional<QStringView> issueKey(const LinkPath& path);
} // namespace IssueLinkForms
