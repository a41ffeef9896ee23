// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class HttpClient;
class HttpRequestHandle;
class QObject;
struct HttpResponse;

// Asks a release feed whether a newer Orvalin exists. The feed is a small JSON document at an http(s) address
// that the setting updateFeedURL names, for example {"version": "0.2.0", "url": "https://example.org/orvalin"}:
// the newest version and the web page that offers it. Orvalin never downloads or runs anything itself.
namespace UpdateCheck {

struct Result {
    enum class Kind { newer, upToDate, noFeed, failed };
    Kind kind = Kind::failed;
    /// newer: the version the feed offers.
    QString version;
    /// newer: the release page to open in the browser (always http or https).
    QUrl pageURL;
    /// failed: why, in words for the user.
    QString error;

    bool operator==(const Result&) const = default;
};

/// What a feed answer means for the running version.
Result evaluate(const HttpResponse& response, const QString& currentVersion);

/// Fetches the feed without blocking; completion runs once on the main thread (dropped if context is gone).
/// Returns the request in flight, or nothing when the answer was known without asking (no feed, bad address).
std::shared_ptr<HttpRequestHandle> check(HttpClient& http, const QString& feedURL, const QString& currentVersion,
                                         QObject* context, std::function<void(const Result&)> completion);

} // namespace UpdateCheck
