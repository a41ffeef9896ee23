// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HttpClient.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// The wire contract with the Atlassian cloud: the site's public tenant endpoint and the gateway paths, the
// headers every request carries and the deadlines. Builders return nothing when an inserted piece (a key,
// an id, a cloud ID) is not a plain path segment, so text from a clipboard or a server can never reach
// another path, a query or another host.
namespace AtlassianEndpoints {

/// The request timeout of every exchange.
inline constexpr int requestTimeoutMs = 10000;
/// How long a blocking call (discovery, the probes) waits before it cancels its request.
inline constexpr std::chrono::milliseconds blockingDeadline{15000};

/// site + "/_edge/tenant_info"; the site as configured, minus leading and trailing "/".
std::optional<QUrl> tenantInfo(const QString& site);
/// gateway + "/ex/jira/" + cloud ID + "/rest/api/3/issue/" + key + "?fields=summary,issuetype,status".
std::optional<QUrl> jiraIssue(const QString& gateway, const QString& cloudId, const QString& key);
/// gateway + "/ex/jira/" + cloud ID + "/rest/api/3/issue/" + key + "/comment/" + comment id.
std::optional<QUrl> jiraComment(const QString& gateway, const QString& cloudId, const QString& key,
                                const QString& commentId);
/// gateway + "/ex/confluence/" + cloud ID + "/wiki/api/v2/pages/" + id.
std::optional<QUrl> confluencePage(const QString& gateway, const QString& cloudId, const QString& pageId);
/// gateway + "/ex/confluence/" + cloud ID + "/wiki/api/v2/blogposts/" + id.
std::optional<QUrl> confluenceBlogPost(const QString& gateway, const QString& cloudId, const QString& blogPostId);
/// gateway + "/ex/confluence/" + cloud ID + "/wiki/api/v2/spaces/" + id.
std::optional<QUrl> confluenceSpace(const QString& gateway, const QString& cloudId, const QString& spaceId);
/// gateway + "/ex/confluence/" + cloud ID + "/wiki/api/v2/" + collection + "?limit=1": "pages", "blogposts" or
/// "spaces", which need the scopes of reading one of them.
std::optional<QUrl> confluenceProbe(const QString& gateway, const QString& cloudId, const QString& collection);

/// A GET with "Accept: application/json", the request timeout and, when given, the "Authorization" value.
HttpRequest request(const QUrl& url, std::optional<QString> authorization = std::nullopt,
                    int timeoutMs = requestTimeoutMs);

/// The number of user-perceived characters (grapheme clusters), as log lines count them.
qsizetype characterCount(const QString& text);

} // namespace AtlassianEndpoints
