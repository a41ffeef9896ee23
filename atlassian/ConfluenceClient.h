// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

struct ClientContext;

// A recognised Confluence page or blog post.
struct ConfluenceRef {
    QString pageId;
    QString spaceKey;
    bool isBlog = false;
    QString url;
    /// The title a Data Center "/display/" link names the page by (pageId is then empty until the site
    /// answers); empty for a link by id.
    QString title = QString();

    /// "Blog" or "Page".
    QString typeLabel() const;

    bool operator==(const ConfluenceRef&) const = default;
};

namespace SiteHost {
struct Site;
}

// Recognises Confluence links, fetches page and blog-post titles and probes a Confluence token.
namespace ConfluenceClient {

struct ConfluenceFetchResult {
    std::optional<QString> title;
    std::optional<QString> error;
    /// The cloud ID found on the way when the context had none; for the main thread to store.
    std::optional<QString> discoveredCloudId = std::nullopt;
    /// The id of the space the page is in, when the answer names it.
    std::optional<QString> spaceId = std::nullopt;
    /// The status of an answer other than 200, when that is why there is no title.
    std::optional<int> httpStatus = std::nullopt;
    /// The seconds a rate-limit answer's Retry-After asks to wait, when it gives them.
    std::optional<qint64> retryAfterSeconds = std::nullopt;

    bool operator==(const ConfluenceFetchResult&) const = default;
};

struct ProbeResult {
    bool ok = false;
    std::optional<QString> error;

    bool operator==(const ProbeResult&) const = default;
};

using FetchCompletion = std::function<void(const ConfluenceFetchResult&)>;

/// A Confluence page or blog-post link on the configured site, or nothing. The link it carries is written
/// from the site's origin and the page's own path, never from the copied text.
std::optional<ConfluenceRef> extractRef(const QString& candidate, const QString& baseURL);
/// The same against a site read once, for holding many candidates against it.
std::optional<ConfluenceRef> extractRef(QStringView candidate, const SiteHost::Site& site);

/// Fetches the title. Blog posts go through the blog-post endpoint. May block for discovery first, so call
/// it from the background pool; completion runs exactly once.
void fetchPage(const ClientContext& context, const QString& pageId, bool isBlog, FetchCompletion completion);
using SpaceCompletion = std::function<void(const std::optional<QString>& spaceKey)>;
/// Looks up the key of a space by its id (a page's answer names only the id); completion runs exactly once,
/// with nothing when the space cannot be read. Does not block.
void fetchSpaceKey(const ClientContext& context, const QString& spaceId, SpaceCompletion completion);
/// Checks context's Confluence token against its cloud ID. Blocks up to context's deadline; never call on the
/// main thread.
ProbeResult probeToken(const ClientContext& context);

} // namespace ConfluenceClient
