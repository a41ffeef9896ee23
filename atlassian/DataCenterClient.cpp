// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/DataCenterClient.h"

#include "atlassian/AtlassianEndpoints.h"
#include "atlassian/ClientContext.h"
#include "atlassian/LinkForms.h"
#include "atlassian/ServerAnswer.h"
#include "atlassian/SiteHost.h"
#include "atlassian/WikiMarkup.h"
#include "core/LogStore.h"
#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <memory>

namespace {
bool isPlainSegment(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
    });
}

std::optional<QUrl> onSite(const QString& base, const QString& rest)
{
    const QUrl url(base + rest, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QJsonObject> jsonObject(const HttpResponse& response)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QString> nameOf(const QJsonObject& fields, const QString& member)
{
    const QJsonValue name = fields.value(member).toObject().value(QStringLiteral("name"));
    if (!name.isString())
        return std::nullopt;
    return ServerAnswer::cleanText(name.toString());
}

QString hostOf(const ClientContext& context)
{
    const std::optional<SiteHost::Site> site = SiteHost::parse(context.site, SiteKind::dataCenter);
    return site ? site->host : context.site;
}

QString baseOf(const ClientContext& context)
{
    const std::optional<SiteHost::Site> site = SiteHost::parse(context.site, SiteKind::dataCenter);
    return site ? site->base() : QString();
}

// The failure of an exchange that brought no 200, or nothing when it did.
std::optional<std::pair<QString, std::optional<int>>> failure(const QString& product, const QString& host,
                                                              const HttpResponse& response)
{
    if (!response.transportError && response.statusCode == 200)
        return std::nullopt;
    return std::pair{DataCenterClient::failureText(product, host, response), response.statusCode};
}

// The comment's text and its author's first name, or nothing of either when the answer is no comment.
void readComment(const HttpResponse& response, JiraClient::FetchResult& result)
{
    const std::optional<QJsonObject> object =
        !response.transportError && response.statusCode == 200 ? jsonObject(response) : std::nullopt;
    if (!object) {
        log(QStringLiteral("fetchCommentText: failed to load the Data Center comment"));
        return;
    }
    const QJsonValue body = object->value(QStringLiteral("body"));
    if (body.isString()) {
        const QString text = ServerAnswer::cleanText(WikiMarkup::plainText(body.toString())).trimmed();
        if (!text.isEmpty())
            result.commentText = text;
    }
    const QJsonValue displayName = object->value(QStringLiteral("author")).toObject().value(u"displayName");
    if (displayName.isString()) {
        const QString name = ServerAnswer::cleanText(displayName.toString()).simplified();
        if (!name.isEmpty())
            result.commentAuthor = name.section(u' ', 0, 0);
    }
    log(QStringLiteral("fetchCommentText: ") +
        QString::number(AtlassianEndpoints::characterCount(result.commentText.value_or(QString()))) +
        QStringLiteral(" chars"));
}

// The title (and, for a lookup by title, the one result's) of a content answer.
ConfluenceClient::ConfluenceFetchResult readContent(const HttpResponse& response, bool byTitle, const QString& host)
{
    ConfluenceClient::ConfluenceFetchResult result;
    if (const auto failed = failure(QStringLiteral("Confluence"), host, response)) {
        result.error = failed->first;
        result.httpStatus = failed->second;
        return result;
    }
    std::optional<QJsonObject> content = jsonObject(response);
    if (content && byTitle) {
        const QJsonArray results = content->value(QStringLiteral("results")).toArray();
        if (results.isEmpty()) {
            // The lookup answers an empty list for a title it does not know, or one the token may not read.
            result.error = QCoreApplication::translate("DataCenterClient", "Page not found on %1.").arg(host);
            result.httpStatus = 404;
            return result;
        }
        content = results.first().toObject();
    }
    const QJsonValue title = content ? content->value(QStringLiteral("title")) : QJsonValue();
    if (!title.isString()) {
        result.error = QStringLiteral("Unable to parse Confluence response");
        return result;
    }
    result.title = ServerAnswer::cleanText(title.toString());
    return result;
}
} // namespace

std::optional<QUrl> DataCenterClient::issueURL(const QString& base, const QString& key)
{
    if (!isPlainSegment(key))
        return std::nullopt;
    return onSite(base,
                  QStringLiteral("/rest/api/2/issue/") + key + QStringLiteral("?fields=summary,issuetype,status"));
}

std::optional<QUrl> DataCenterClient::commentURL(const QString& base, const QString& key, const QString& commentId)
{
    if (!isPlainSegment(key) || !isPlainSegment(commentId))
        return std::nullopt;
    return onSite(base, QStringLiteral("/rest/api/2/issue/") + key + QStringLiteral("/comment/") + commentId);
}

std::optional<QUrl> DataCenterClient::contentURL(const QString& base, const QString& pageId)
{
    if (!isPlainSegment(pageId))
        return std::nullopt;
    return onSite(base, QStringLiteral("/rest/api/content/") + pageId + QStringLiteral("?expand=space"));
}

std::optional<QUrl> DataCenterClient::contentByTitleURL(const QString& base, const QString& spaceKey,
                                                        const QString& title, const std::optional<QString>& postingDay)
{
    if (spaceKey.isEmpty() || title.isEmpty() || !LinkForms::isSpaceKey(spaceKey))
        return std::nullopt;
    std::optional<QUrl> url = onSite(base, QStringLiteral("/rest/api/content"));
    if (!url)
        return std::nullopt;
    // Each value escaped on its own, so a title's "&", "=", "+" or "#" stays within it.
    const auto value = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QString query = QStringLiteral("spaceKey=") + value(spaceKey) + QStringLiteral("&title=") + value(title);
    if (postingDay)
        query += QStringLiteral("&type=blogpost&postingDay=") + value(*postingDay);
    query += QStringLiteral("&expand=space");
    url->setQuery(query, QUrl::StrictMode);
    return url;
}

std::optional<QUrl> DataCenterClient::jiraMyselfURL(const QString& base)
{
    return onSite(base, QStringLiteral("/rest/api/2/myself"));
}

std::optional<QUrl> DataCenterClient::confluenceCurrentUserURL(const QString& base)
{
    return onSite(base, QStringLiteral("/rest/api/user/current"));
}

std::optional<QUrl> DataCenterClient::serverInfoURL(const QString& base)
{
    return onSite(base, QStringLiteral("/rest/api/2/serverInfo"));
}

QString DataCenterClient::bearer(const QString& token)
{
    return QStringLiteral("Bearer ") + token;
}

QString DataCenterClient::refusal(const QString& product, const QString& host, const HttpResponse& response)
{
    const int status = response.statusCode.value_or(0);
    if (status == 401)
        return QCoreApplication::translate("DataCenterClient",
                                           "Token rejected by %1 (HTTP 401). Create a personal access token in your "
                                           "%2 profile.")
            .arg(host, product);
    if (status == 403)
        return QCoreApplication::translate("DataCenterClient",
                                           "Access denied by %1 (HTTP 403). Ask your %2 administrator for access, or "
                                           "create a personal access token with it in your %2 profile.")
            .arg(host, product);
    return ServerAnswer::httpStatusError(product, response);
}

QString DataCenterClient::failureText(const QString& product, const QString& host, const HttpResponse& response)
{
    if (response.transportError) {
        // Qt words a handshake that failed on the server's certificate so; the system's store is the only
        // one trusted, and there is no way around it.
        const QString& error = *response.transportError;
        if (error.contains(QStringLiteral("SSL"), Qt::CaseInsensitive) ||
            error.contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
            return QCoreApplication::translate("DataCenterClient",
                                               "The certificate of %1 is not trusted. Install your company's "
                                               "certificate authority on the system, then try again.")
                .arg(host);
        return QStringLiteral("Network error: ") + error;
    }
    if (!response.statusCode)
        return QStringLiteral("No HTTP response");
    return refusal(product, host, response);
}

void DataCenterClient::fetchIssue(const ClientContext& context, const QString& key,
                                  const std::optional<QString>& commentId, JiraClient::FetchCompletion completion)
{
    const QString base = baseOf(context);
    const std::optional<QUrl> url = issueURL(base, key);
    if (!url) {
        JiraClient::FetchResult failed;
        failed.error = QStringLiteral("Couldn't build API URL");
        completion(failed);
        return;
    }
    const QString host = hostOf(context);
    const QString authorization = bearer(context.token);
    log(QStringLiteral("fetchSummary: GET issue/") + key + QStringLiteral(" on Data Center"));
    context.http->get(
        AtlassianEndpoints::request(*url, authorization, context.requestTimeoutMs),
        [context, key, commentId, completion, host, base, authorization](const HttpResponse& response) {
            JiraClient::FetchResult result;
            if (const auto failed = failure(QStringLiteral("Jira"), host, response)) {
                log(QStringLiteral("fetchSummary: ") + failed->first);
                result.error = failed->first;
                result.httpStatus = failed->second;
                completion(result);
                return;
            }
            const std::optional<QJsonObject> object = jsonObject(response);
            const QJsonObject fields = object ? object->value(QStringLiteral("fields")).toObject() : QJsonObject();
            const QJsonValue summary = fields.value(QStringLiteral("summary"));
            if (!summary.isString()) {
                result.error = QStringLiteral("Unable to parse Jira response");
                completion(result);
                return;
            }
            if (const QJsonValue answered = object->value(QStringLiteral("key"));
                answered.isString() && LinkForms::isIssueKey(answered.toString()) &&
                answered.toString().toUpper() != key.toUpper())
                result.key = answered.toString().toUpper();
            result.summary = ServerAnswer::cleanText(summary.toString());
            result.type = nameOf(fields, QStringLiteral("issuetype"));
            result.status = nameOf(fields, QStringLiteral("status"));
            const std::optional<QUrl> comment = commentId ? commentURL(base, key, *commentId) : std::nullopt;
            if (!comment) {
                completion(result);
                return;
            }
            context.http->get(AtlassianEndpoints::request(*comment, authorization, context.requestTimeoutMs),
                              [result, completion](const HttpResponse& answer) mutable {
                                  readComment(answer, result);
                                  completion(result);
                              });
        });
}

void DataCenterClient::fetchPage(const ClientContext& context, const ConfluenceRef& ref,
                                 ConfluenceClient::FetchCompletion completion)
{
    const QString base = baseOf(context);
    const bool byTitle = ref.pageId.isEmpty();
    std::optional<QString> postingDay;
    if (byTitle && ref.isBlog) {
        // The blog post's day is the three numbers after the space in its written link.
        const QStringList parts = ref.url.sliced(base.size()).split(u'/');
        if (parts.size() >= 6)
            postingDay = parts.at(3) + u'-' + parts.at(4) + u'-' + parts.at(5);
    }
    const std::optional<QUrl> url =
        byTitle ? contentByTitleURL(base, ref.spaceKey, ref.title, postingDay) : contentURL(base, ref.pageId);
    if (!url) {
        completion({std::nullopt, QStringLiteral("Couldn't build API URL")});
        return;
    }
    const QString host = hostOf(context);
    log(QStringLiteral("fetchPage: GET ") + (byTitle ? QStringLiteral("content by title") : ref.pageId) +
        QStringLiteral(" on Data Center"));
    context.http->get(AtlassianEndpoints::request(*url, bearer(context.token), context.requestTimeoutMs),
                      [completion, byTitle, host](const HttpResponse& response) {
                          completion(readContent(response, byTitle, host));
                      });
}
