// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/JiraClient.h"

#include "atlassian/DataCenterClient.h"

#include "atlassian/AtlassianEndpoints.h"
#include "atlassian/BlockingExchange.h"
#include "atlassian/ClientContext.h"
#include "atlassian/LinkForms.h"
#include "atlassian/ServerAnswer.h"
#include "core/LogStore.h"
#include "platform/HttpClient.h"
#include "platform/SecretMemory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <utility>
#include <variant>

namespace {
const QString kNone = QStringLiteral("(none)");

QString number(qsizetype value)
{
    return QString::number(value);
}

// The body as a JSON object, or nothing (no body, not JSON, not an object).
std::optional<QJsonObject> jsonObject(const HttpResponse& response)
{
    if (response.body.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Atlassian documents a site's cloud ID as a UUID. Anything else in the tenant answer is not one: it would end up
// in every later request path and in the settings, so it is neither kept nor logged.
bool isCloudId(const QString& text)
{
    return text.size() == 36 && !QUuid::fromString(text).isNull();
}

std::optional<QString> nameOf(const QJsonObject& fields, const QString& member)
{
    const QJsonValue value = fields.value(member);
    if (!value.isObject())
        return std::nullopt;
    const QJsonValue name = value.toObject().value(QStringLiteral("name"));
    if (!name.isString())
        return std::nullopt;
    return ServerAnswer::cleanText(name.toString());
}

// The first whitespace-separated word of a display name, or nothing for a blank one.
std::optional<QString> firstName(const QString& displayName)
{
    qsizetype start = 0;
    while (start < displayName.size() && displayName.at(start).isSpace())
        ++start;
    if (start == displayName.size())
        return std::nullopt;
    qsizetype end = start;
    while (end < displayName.size() && !displayName.at(end).isSpace())
        ++end;
    return displayName.mid(start, end - start);
}

using CommentOutcome = std::pair<std::optional<QString>, std::optional<QString>>;

// The flattened text and the author's first name of a comment response, with its log line.
CommentOutcome commentOutcome(const HttpResponse& response, const QString& commentId)
{
    const auto object = !response.transportError && response.statusCode == 200 ? jsonObject(response) : std::nullopt;
    if (!object) {
        log(QStringLiteral("fetchCommentText: failed to load comment ") + commentId);
        return {std::nullopt, std::nullopt};
    }
    const QString text =
        ServerAnswer::cleanText(JiraClient::adfPlainText(object->value(QStringLiteral("body")))).trimmed();
    std::optional<QString> author;
    const QJsonValue authorValue = object->value(QStringLiteral("author"));
    if (authorValue.isObject()) {
        const QJsonValue displayName = authorValue.toObject().value(QStringLiteral("displayName"));
        if (displayName.isString())
            author = firstName(ServerAnswer::cleanText(displayName.toString()));
    }
    log(QStringLiteral("fetchCommentText: ") + number(AtlassianEndpoints::characterCount(text)) +
        QStringLiteral(" chars, author=") + author.value_or(kNone));
    return {text.isEmpty() ? std::nullopt : std::optional<QString>(text), author};
}

// The comment request, when one is asked for, goes out together with the issue request, so a comment link costs
// one round trip. Its answer is read only once the issue has succeeded (a failed issue fails the fetch, and the
// comment is dropped unread); whichever answer comes second completes the fetch.
struct CommentJoin {
    QMutex mutex;
    QString commentId;
    JiraClient::FetchCompletion completion;
    std::shared_ptr<HttpRequestHandle> commentRequest;
    std::optional<JiraClient::FetchResult> issue;
    std::optional<HttpResponse> comment;
    bool finished = false;

    // Called with the mutex held once both halves are in; completes outside the lock.
    void completeIfReady(QMutexLocker<QMutex>& lock)
    {
        if (finished || !issue || !comment)
            return;
        finished = true;
        JiraClient::FetchResult result = *issue;
        const HttpResponse response = *comment;
        comment.reset();
        commentRequest.reset();
        auto done = std::move(completion);
        lock.unlock();
        const CommentOutcome outcome = commentOutcome(response, commentId);
        result.commentText = outcome.first;
        result.commentAuthor = outcome.second;
        done(result);
    }
};

// The cloud ID to use: the cached one, or one discovered now (which the result then carries back).
std::variant<QString, QString> cloudIdFor(const ClientContext& context)
{
    if (!context.cloudId.isEmpty())
        return std::variant<QString, QString>(std::in_place_index<0>, context.cloudId);
    const JiraClient::DiscoverResult discovered = JiraClient::discoverResource(context);
    if (!discovered.resource)
        return std::variant<QString, QString>(std::in_place_index<1>,
                                              discovered.error.value_or(QStringLiteral("Couldn't discover cloud ID")));
    return std::variant<QString, QString>(std::in_place_index<0>, discovered.resource->cloudId);
}
} // namespace

QString JiraClient::basicAuthHeader(const QString& email, const QString& token)
{
    // Every form on the way (the token in UTF-8, e-mail:token, its base64) is wiped once the next is built.
    QByteArray secret = token.toUtf8();
    QByteArray credentials = email.toUtf8();
    credentials.reserve(credentials.size() + 1 + secret.size());
    credentials += ':';
    credentials += secret;
    SecretMemory::wipe(secret);
    QByteArray encoded = credentials.toBase64();
    SecretMemory::wipe(credentials);
    QString header;
    header.reserve(6 + encoded.size());
    header += QStringLiteral("Basic ");
    header += QLatin1String(encoded);
    SecretMemory::wipe(encoded);
    SecretMemory::excludeFromDumps(header);
    return header;
}

JiraClient::DiscoverResult JiraClient::discoverResource(const ClientContext& context)
{
    QString site = context.site;
    while (site.startsWith(QLatin1Char('/')))
        site.remove(0, 1);
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    const QUrl parsed(site);
    const QString host = parsed.isValid() && !parsed.host().isEmpty() ? parsed.host() : site;

    log(QStringLiteral("discoverResource: looking up cloud ID for ") + host);
    const auto url = AtlassianEndpoints::tenantInfo(site);
    if (!url)
        return {std::nullopt, QStringLiteral("Invalid tenant URL"), std::nullopt};

    // The tenant endpoint is public: the request carries no credentials, so it may follow the site's own
    // move from http to https.
    HttpRequest request = AtlassianEndpoints::request(*url, std::nullopt, context.requestTimeoutMs);
    request.followsRedirectToHttps = true;
    const auto response = BlockingExchange::run(*context.http, request, context.deadline);
    if (!response) {
        log(QStringLiteral("discoverResource: timed out"));
        return {std::nullopt, QStringLiteral("Cloud ID lookup timed out"), std::nullopt};
    }

    DiscoverResult result{std::nullopt, QStringLiteral("Unknown error"), std::nullopt};
    if (response->transportError) {
        result.error = QStringLiteral("Network error: ") + *response->transportError;
    } else if (response->statusCode) {
        const int status = *response->statusCode;
        const auto object = status == 200 ? jsonObject(*response) : std::nullopt;
        const QJsonValue cloudId = object ? object->value(QStringLiteral("cloudId")) : QJsonValue();
        if (cloudId.isString() && !isCloudId(cloudId.toString())) {
            result.error =
                QStringLiteral("Couldn't read cloud ID from ") + host + QStringLiteral(" (unexpected answer)");
            result.httpStatus = status;
        } else if (cloudId.isString()) {
            log(QStringLiteral("discoverResource: 200, cloud ID ") + cloudId.toString() + QStringLiteral(" for ") +
                host);
            result = {AccessibleResource{cloudId.toString(), site, host}, std::nullopt, 200};
        } else {
            result.error = QStringLiteral("Couldn't read cloud ID from ") + host + QStringLiteral(" (HTTP ") +
                           number(status) + QLatin1Char(')');
            result.httpStatus = status;
        }
    } else {
        result.error = QStringLiteral("No HTTP response");
    }
    if (result.error && !result.resource)
        log(QStringLiteral("discoverResource: failed (") + *result.error + QLatin1Char(')'));
    return result;
}

JiraClient::DiscoverResult JiraClient::probeToken(const ClientContext& context)
{
    // A press reads an issue and, for a comment link, one comment: the probes ask for the same two, of an issue
    // no project has (numbers start at 1), so that they need exactly the scopes of a press. "Not found" is the
    // answer of a token that passed the gateway's scope check; a token without the scope is turned away first.
    const QString& cloudId = context.cloudId;
    const auto issue = AtlassianEndpoints::jiraIssue(context.gateway, cloudId, probeKey);
    const auto comment = AtlassianEndpoints::jiraComment(context.gateway, cloudId, probeKey, QStringLiteral("0"));
    if (!issue || !comment)
        return {std::nullopt, QStringLiteral("Couldn't build probe URL"), std::nullopt};
    struct Probe {
        QUrl url;
        QString what;
        QString logTarget;
    };
    for (const Probe& probe : {Probe{*issue, QStringLiteral("issues"), QStringLiteral("issue/") + probeKey},
                               Probe{*comment, QStringLiteral("comments"),
                                     QStringLiteral("issue/") + probeKey + QStringLiteral("/comment/0")}}) {
        const HttpRequest request = AtlassianEndpoints::request(
            probe.url, basicAuthHeader(context.email, context.token), context.requestTimeoutMs);
        log(QStringLiteral("probeToken: GET ") + probe.logTarget + QStringLiteral(" via gateway"));
        const auto response = BlockingExchange::run(*context.http, request, context.deadline);
        if (!response)
            return {std::nullopt, QStringLiteral("Token probe timed out"), std::nullopt};
        if (response->transportError)
            return {std::nullopt, QStringLiteral("Network error: ") + *response->transportError, std::nullopt};
        if (!response->statusCode)
            return {std::nullopt, QStringLiteral("No HTTP response"), std::nullopt};
        const int status = *response->statusCode;
        log(QStringLiteral("probeToken: HTTP ") + number(status));
        if (status == 200 || status == 404)
            continue;
        const std::optional<QString> said = ServerAnswer::reason(*response);
        const QString jiraSaid = said ? QStringLiteral(" Jira said: ") + *said : QString();
        const bool scope = status == 403 || (status == 401 && said && said->contains(QStringLiteral("scope")));
        if (scope)
            return {std::nullopt,
                    QStringLiteral("Token lacks read:jira-work for reading ") + probe.what + QStringLiteral(" (HTTP ") +
                        number(status) + QStringLiteral("). Re-mint with that scope.") + jiraSaid,
                    status};
        if (status == 401)
            return {std::nullopt,
                    QStringLiteral("Token rejected (HTTP 401). Check the email + token combination.") + jiraSaid, 401};
        if (ServerAnswer::isServerTrouble(status))
            return {std::nullopt, ServerAnswer::httpStatusError(QStringLiteral("Jira"), *response), status};
        return {std::nullopt, QStringLiteral("Gateway returned HTTP ") + number(status) + u'.' + jiraSaid, status};
    }
    return {AccessibleResource{cloudId, QString(), QString()}, std::nullopt, 200};
}

void JiraClient::fetchSummary(const ClientContext& context, const QString& key, const std::optional<QString>& commentId,
                              FetchCompletion plainCompletion)
{
    if (context.dataCenter) {
        DataCenterClient::fetchIssue(context, key, commentId, std::move(plainCompletion));
        return;
    }
    const auto cloud = cloudIdFor(context);
    if (cloud.index() == 1) {
        FetchResult failed;
        failed.error = std::get<1>(cloud);
        plainCompletion(failed);
        return;
    }
    const QString cloudId = std::get<0>(cloud);
    const std::optional<QString> discovered =
        context.cloudId.isEmpty() ? std::optional<QString>(cloudId) : std::nullopt;
    const FetchCompletion completion = [discovered, plainCompletion](const FetchResult& result) {
        FetchResult withCloudId = result;
        withCloudId.discoveredCloudId = discovered;
        plainCompletion(withCloudId);
    };

    const auto url = AtlassianEndpoints::jiraIssue(context.gateway, cloudId, key);
    if (!url) {
        FetchResult failed;
        failed.error = QStringLiteral("Couldn't build API URL");
        completion(failed);
        return;
    }
    const HttpRequest request =
        AtlassianEndpoints::request(*url, basicAuthHeader(context.email, context.token), context.requestTimeoutMs);
    log(QStringLiteral("fetchSummary: GET issue/") + key + QStringLiteral(" via gateway"));

    const std::optional<QUrl> commentUrl =
        commentId ? AtlassianEndpoints::jiraComment(context.gateway, cloudId, key, *commentId) : std::nullopt;
    std::shared_ptr<CommentJoin> join;
    if (commentUrl) {
        join = std::make_shared<CommentJoin>();
        join->commentId = *commentId;
        join->completion = completion;
    }
    // Fails the fetch; a comment request still out is called off and its answer never read.
    auto fail = [join, completion](const FetchResult& failed) {
        if (!join) {
            completion(failed);
            return;
        }
        std::shared_ptr<HttpRequestHandle> commentRequest;
        {
            QMutexLocker lock(&join->mutex);
            join->finished = true;
            join->completion = nullptr;
            join->comment.reset();
            commentRequest = std::move(join->commentRequest);
        }
        if (commentRequest)
            commentRequest->cancel();
        completion(failed);
    };

    context.http->get(request, [=](const HttpResponse& response) {
        FetchResult failed;
        if (response.transportError) {
            log(QStringLiteral("fetchSummary: network error ") + *response.transportError);
            failed.error = QStringLiteral("Network error: ") + *response.transportError;
            fail(failed);
            return;
        }
        if (!response.statusCode) {
            log(QStringLiteral("fetchSummary: no HTTP response"));
            failed.error = QStringLiteral("No HTTP response");
            fail(failed);
            return;
        }
        const int status = *response.statusCode;
        log(QStringLiteral("fetchSummary: HTTP ") + number(status) + QStringLiteral(" for issue/") + key);
        if (status != 200) {
            failed.error = ServerAnswer::httpStatusError(QStringLiteral("Jira"), response);
            failed.httpStatus = status;
            failed.retryAfterSeconds = ServerAnswer::retryAfterSeconds(response);
            fail(failed);
            return;
        }
        const auto object = jsonObject(response);
        const QJsonValue fieldsValue = object ? object->value(QStringLiteral("fields")) : QJsonValue();
        const QJsonObject fields = fieldsValue.toObject();
        const QJsonValue summary = fields.value(QStringLiteral("summary"));
        if (!fieldsValue.isObject() || !summary.isString()) {
            log(QStringLiteral("fetchSummary: 200 but couldn't parse response body"));
            failed.error = QStringLiteral("Unable to parse Jira response");
            fail(failed);
            return;
        }

        FetchResult result;
        // An issue moved to another project answers for its old key with its new one.
        if (const QJsonValue answered = object->value(QStringLiteral("key"));
            answered.isString() && LinkForms::isIssueKey(answered.toString()) &&
            answered.toString().toUpper() != key.toUpper())
            result.key = answered.toString().toUpper();
        result.summary = ServerAnswer::cleanText(summary.toString());
        result.type = nameOf(fields, QStringLiteral("issuetype"));
        result.status = nameOf(fields, QStringLiteral("status"));
        if (result.key)
            log(QStringLiteral("fetchSummary: issue/") + key + QStringLiteral(" moved to ") + *result.key);
        log(QStringLiteral("fetchSummary: parsed key=") + key + QStringLiteral(" type=") + result.type.value_or(kNone) +
            QStringLiteral(" status=") + result.status.value_or(kNone) + QStringLiteral(" summary=") +
            number(AtlassianEndpoints::characterCount(*result.summary)) + QStringLiteral(" chars"));
        if (!join) {
            completion(result);
            return;
        }
        QMutexLocker lock(&join->mutex);
        join->issue = result;
        join->completeIfReady(lock);
    });
    if (!join)
        return;
    log(QStringLiteral("fetchCommentText: GET comment/") + *commentId + QStringLiteral(" via gateway"));
    auto handle =
        context.http->get(AtlassianEndpoints::request(*commentUrl, basicAuthHeader(context.email, context.token),
                                                      context.requestTimeoutMs),
                          [join](const HttpResponse& response) {
                              QMutexLocker lock(&join->mutex);
                              if (join->finished)
                                  return;
                              join->comment = response;
                              join->completeIfReady(lock);
                          });
    QMutexLocker lock(&join->mutex);
    if (!join->finished)
        join->commentRequest = std::move(handle);
}
