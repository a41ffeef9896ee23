// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

class QJsonValue;
namespace SiteHost {
struct Site;
}
struct ClientContext;

#include <functional>
#include <optional>

// A recognised Jira issue link, rebuilt on the configured site.
struct JiraRef {
    QString key;
    QString url;
    std::optional<QString> commentId;

    bool operator==(const JiraRef&) const = default;
};

// Recognises Jira links, finds the site's cloud ID and fetches issues and comments through the gateway.
namespace JiraClient {

struct AccessibleResource {
    QString cloudId;
    QString siteUrl;
    QString siteName;

    bool operator==(const AccessibleResource&) const = default;
};

struct DiscoverResult {
    std::optional<AccessibleResource> resource;
    std::optional<QString> error;
    std::optional<int> httpStatus;

    bool operator==(const DiscoverResult&) const = default;
};

struct FetchResult {
    /// The new key, when the answer names another than was asked for: a moved issue answers for its old
    /// key with its new one.
    std::optional<QString> key = std::nullopt;
    std::optional<QString> summary;
    std::optional<QString> type;
    std::optional<QString> status;
    std::optional<QString> commentText;
    std::optional<QString> commentAuthor;
    std::optional<QString> error;
    /// The cloud ID found on the way when the context had none; for the main thread to store.
    std::optional<QString> discoveredCloudId = std::nullopt;
    /// The status of an answer other than 200, when that is why there is no summary.
    std::optional<int> httpStatus = std::nullopt;
    /// The seconds a rate-limit answer's Retry-After asks to wait, when it gives them.
    std::optional<qint64> retryAfterSeconds = std::nullopt;

    bool operator==(const FetchResult&) const = default;
};

using FetchCompletion = std::function<void(const FetchResult&)>;

/// The most digits a comment or page id has; a longer number in a link is no id.
inline constexpr qsizetype maxIdDigits = 20;

/// A Jira issue link on the configured site, or nothing.
std::optional<JiraRef> extractRef(const QString& candidate, const QString& baseURL);
/// The same against a site read once, for holding many candidates against it.
std::optional<JiraRef> extractRef(QStringView candidate, const SiteHost::Site& site);

/// The cloud ID of context's site from its public tenant endpoint. Blocks up to context's deadline; never call
/// on the main thread.
DiscoverResult discoverResource(const ClientContext& context);
/// "Basic " + Base64 of the UTF-8 bytes of email + ":" + token, both verbatim.
QString basicAuthHeader(const QString& email, const QString& token);
/// Fetches summary, type and status (and the comment when commentId is set). May block for discovery first,
/// so call it from the background pool; completion runs exactly once, on the HTTP client's thread (the main
/// thread) or the caller's.
void fetchSummary(const ClientContext& context, const QString& key, const std::optional<QString>& commentId,
                  FetchCompletion completion);
/// The issue key the probes ask for: a key no issue has.
inline const QString probeKey = QStringLiteral("ORVALIN-0");
/// Checks that context's Jira token may read an issue and a comment on its cloud ID, as a press does. Blocks up to
/// context's deadline; never call on the main thread.
DiscoverResult probeToken(const ClientContext& context);

/// A comment's document (Atlassian Document Format, any JSON value) as one line of text: inline content as it
/// stands, blocks one space apart; mentions, emoji, status lozenges, dates and smart links as the text they
/// show. Nothing below depth 99 is read.
QString adfPlainText(const QJsonValue& value, int depth = 0);

} // namespace JiraClient
