// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"

#include <QString>
#include <QUrl>

#include <optional>

struct ClientContext;
struct HttpResponse;

// Jira and Confluence on a company's own server (Data Center): every request goes to the site itself, under
// its context path, with the site's personal access token as "Authorization: Bearer". No gateway, no cloud ID.
namespace DataCenterClient {

/// site base + "/rest/api/2/issue/" + key + "?fields=summary,issuetype,status".
std::optional<QUrl> issueURL(const QString& base, const QString& key);
/// site base + "/rest/api/2/issue/" + key + "/comment/" + id.
std::optional<QUrl> commentURL(const QString& base, const QString& key, const QString& commentId);
/// site base + "/rest/api/content/" + id + "?expand=space".
std::optional<QUrl> contentURL(const QString& base, const QString& pageId);
/// site base + "/rest/api/content?spaceKey=S&title=T&expand=space", for a blog post with "&type=blogpost" and
/// its "postingDay" (YYYY-MM-DD); the title escaped as a query value.
std::optional<QUrl> contentByTitleURL(const QString& base, const QString& spaceKey, const QString& title,
                                      const std::optional<QString>& postingDay);
/// site base + "/rest/api/2/myself" (Jira) and "/rest/api/user/current" (Confluence), for Test.
std::optional<QUrl> jiraMyselfURL(const QString& base);
std::optional<QUrl> confluenceCurrentUserURL(const QString& base);
/// site base + "/rest/api/2/serverInfo", which Jira answers without a token.
std::optional<QUrl> serverInfoURL(const QString& base);

/// "Bearer " + token.
QString bearer(const QString& token);
/// The message for an answer that refused the token or the request: names the host and says what to do for
/// 401 and 403, else the product's HTTP status text.
QString refusal(const QString& product, const QString& host, const HttpResponse& response);

/// What to tell of an exchange that brought no 200: a certificate the system does not trust (names the host
/// and says to install the company's certificate authority), another network error, or refusal().
QString failureText(const QString& product, const QString& host, const HttpResponse& response);

/// Summary, type and status of the issue on the context's Data Center site, then the comment (its wiki markup
/// read as text) when commentId is set. completion runs exactly once, on the HTTP client's thread.
void fetchIssue(const ClientContext& context, const QString& key, const std::optional<QString>& commentId,
                JiraClient::FetchCompletion completion);
/// The page or blog post's title: by id, or for a "/display/" link (ref.title set) by space and title.
/// completion runs exactly once.
void fetchPage(const ClientContext& context, const ConfluenceRef& ref, ConfluenceClient::FetchCompletion completion);
} // namespace DataCenterClient
