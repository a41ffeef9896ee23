// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateCheck.h"

#include "core/Dispatch.h"
#include "platform/HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QVersionNumber>

namespace UpdateCheck {
namespace {
Result failed(const QString& error)
{
    Result result;
    result.kind = Result::Kind::failed;
    result.error = error;
    return result;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QStringLiteral("https") || scheme == QStringLiteral("http"));
}
} // namespace

Result evaluate(const HttpResponse& response, const QString& currentVersion)
{
    if (response.transportError)
        return failed(QStringLiteral("The update feed could not be reached: ") + *response.transportError);
    if (response.statusCode != 200)
        return failed(QStringLiteral("The update feed answered with HTTP ") +
                      QString::number(response.statusCode.value_or(0)) + QLatin1Char('.'));
    if (response.bodyCutOff)
        return failed(QStringLiteral("The update feed's answer is too large to be a release description."));

    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    const QJsonObject feed = document.object();
    // One line: the version goes into the alert and into a log line, where a line break would start a forged one.
    const QString version = feed.value(QStringLiteral("version")).toString().simplified();
    const QVersionNumber offered = QVersionNumber::fromString(version);
    if (!document.isObject() || offered.isNull())
        return failed(QStringLiteral("The update feed's answer is not a release description."));

    const QVersionNumber running = QVersionNumber::fromString(currentVersion);
    if (!running.isNull() && offered.normalized() <= running.normalized()) {
        Result result;
        result.kind = Result::Kind::upToDate;
        return result;
    }

    // Only a web page is ever opened from the feed: no file, no custom scheme handler.
    const QUrl page(feed.value(QStringLiteral("url")).toString().trimmed(), QUrl::StrictMode);
    if (!isWebAddress(page))
        return failed(QStringLiteral("The update feed names no http or https page for version ") + version +
                      QLatin1Char('.'));
    Result result;
    result.kind = Result::Kind::newer;
    result.version = version;
    result.pageURL = page;
    return result;
}

std::shared_ptr<HttpRequestHandle> check(HttpClient& http, const QString& feedURL, const QString& currentVersion,
                                         QObject* context, std::function<void(const Result&)> completion)
{
    const QString trimmed = feedURL.trimmed();
    if (trimmed.isEmpty()) {
        Result result;
        result.kind = Result::Kind::noFeed;
        Dispatch::toMain(context, [completion, result] { completion(result); });
        return nullptr;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        const Result result = failed(QStringLiteral("The update feed address is not an http or https URL."));
        Dispatch::toMain(context, [completion, result] { completion(result); });
        return nullptr;
    }

    HttpRequest request;
    request.url = url;
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    // The answer arrives on the HTTP client's thread; it is judged there and handed to the main thread.
    QPointer<QObject> guard(context);
    return http.get(request, [guard, currentVersion, completion](const HttpResponse& response) {
        const Result result = evaluate(response, currentVersion);
        Dispatch::toMain([guard, completion, result] {
            if (guard)
                completion(result);
        });
    });
}

} // namespace UpdateCheck
