// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ConfluenceClient.h"

#include "atlassian/AtlassianEndpoints.h"
#include "atlassian/BlockingExchange.h"
#include "atlassian/ClientContext.h"
#include "atlassian/JiraClient.h"
#include "atlassian/ServerAnswer.h"
#include "core/LogStore.h"
#include "platform/HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

void ConfluenceClient::fetchPage(const ClientContext& context, const QString& pageId, bool isBlog,
                                 FetchCompletion plainCompletion)
{
    QString cloudId = context.cloudId;
    std::optional<QString> discoveredCloudId;
    if (cloudId.isEmpty()) {
        const JiraClient::DiscoverResult discovered = JiraClient::discoverResource(context);
        if (!discovered.resource) {
            plainCompletion({std::nullopt, discovered.error.value_or(QStringLiteral("Couldn't discover cloud ID"))});
            return;
        }
        cloudId = discovered.resource->cloudId;
        discoveredCloudId = cloudId;
    }
    const FetchCompletion completion = [discoveredCloudId, plainCompletion](const ConfluenceFetchResult& result) {
        ConfluenceFetchResult withCloudId = result;
        withCloudId.discoveredCloudId = discoveredCloudId;
        plainCompletion(withCloudId);
    };

    // Blog posts live under their own collection: the pages collection answers 404 for them.
    const auto url = isBlog ? AtlassianEndpoints::confluenceBlogPost(context.gateway, cloudId, pageId)
                            : AtlassianEndpoints::confluencePage(context.gateway, cloudId, pageId);
    if (!url) {
        completion({std::nullopt, QStringLiteral("Couldn't build API URL")});
        return;
    }
    const HttpRequest request = AtlassianEndpoints::request(
        *url, JiraClient::basicAuthHeader(context.email, context.token), context.requestTimeoutMs);
    log(QStringLiteral("fetchPage: GET confluence page/") + pageId + QStringLiteral(" via gateway"));

    context.http->get(request, [pageId, completion](const HttpResponse& response) {
        if (response.transportError) {
            log(QStringLiteral("fetchPage: network error ") + *response.transportError);
            completion({std::nullopt, QStringLiteral("Network error: ") + *response.transportError});
            return;
        }
        if (!response.statusCode) {
            completion({std::nullopt, QStringLiteral("No HTTP response")});
            return;
        }
        const int status = *response.statusCode;
        log(QStringLiteral("fetchPage: HTTP ") + QString::number(status) + QStringLiteral(" for page/") + pageId);
        if (status != 200) {
            ConfluenceFetchResult failed{std::nullopt,
                                         ServerAnswer::httpStatusError(QStringLiteral("Confluence"), response)};
            failed.httpStatus = status;
            completion(failed);
            return;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
        const QJsonValue title = error.error == QJsonParseError::NoError && document.isObject()
                                     ? document.object().value(QStringLiteral("title"))
                                     : QJsonValue();
        if (response.body.isEmpty() || !title.isString()) {
            log(QStringLiteral("fetchPage: 200 but couldn't parse title"));
            completion({std::nullopt, QStringLiteral("Unable to parse Confluence response")});
            return;
        }
        const QString cleanTitle = ServerAnswer::cleanText(title.toString());
        log(QStringLiteral("fetchPage: parsed page/") + pageId + QStringLiteral(" title=") +
            QString::number(AtlassianEndpoints::characterCount(cleanTitle)) + QStringLiteral(" chars"));
        ConfluenceFetchResult result{cleanTitle, std::nullopt};
        const QJsonValue spaceId = document.object().value(QStringLiteral("spaceId"));
        if (spaceId.isString() && !spaceId.toString().isEmpty())
            result.spaceId = spaceId.toString();
        else if (spaceId.isDouble() && spaceId.toDouble() >= 0)
            result.spaceId = QString::number(spaceId.toInteger());
        completion(result);
    });
}

void ConfluenceClient::fetchSpaceKey(const ClientContext& context, const QString& spaceId, SpaceCompletion completion)
{
    const auto url = AtlassianEndpoints::confluenceSpace(context.gateway, context.cloudId, spaceId);
    if (!url) {
        completion(std::nullopt);
        return;
    }
    log(QStringLiteral("fetchPage: GET confluence space/") + spaceId + QStringLiteral(" via gateway"));
    context.http->get(AtlassianEndpoints::request(*url, JiraClient::basicAuthHeader(context.email, context.token),
                                                  context.requestTimeoutMs),
                      [spaceId, completion](const HttpResponse& response) {
                          const QJsonDocument document = response.statusCode == 200 && !response.transportError
                                                             ? QJsonDocument::fromJson(response.body)
                                                             : QJsonDocument();
                          const QJsonValue key = document.object().value(QStringLiteral("key"));
                          if (!key.isString() || key.toString().isEmpty()) {
                              log(QStringLiteral("fetchPage: couldn't read space/") + spaceId);
                              completion(std::nullopt);
                              return;
                          }
                          completion(ServerAnswer::cleanText(key.toString()));
                      });
}

ConfluenceClient::ProbeResult ConfluenceClient::probeToken(const ClientContext& context)
{
    // A press reads a page or a blog post, and a space when the link carries none: one probe for each, each
    // needing the scope of that read.
    struct Probe {
        QString collection;
        QString scope;
    };
    for (const Probe& probe : {Probe{QStringLiteral("pages"), QStringLiteral("read:page:confluence")},
                               Probe{QStringLiteral("blogposts"), QStringLiteral("read:page:confluence")},
                               Probe{QStringLiteral("spaces"), QStringLiteral("read:space:confluence")}}) {
        const auto url = AtlassianEndpoints::confluenceProbe(context.gateway, context.cloudId, probe.collection);
        if (!url)
            return {false, QStringLiteral("Couldn't build probe URL")};
        const auto response = BlockingExchange::run(
            *context.http,
            AtlassianEndpoints::request(*url, JiraClient::basicAuthHeader(context.email, context.token),
                                        context.requestTimeoutMs),
            context.deadline);
        if (!response)
            return {false, QStringLiteral("Confluence probe timed out")};
        if (response->transportError)
            return {false, QStringLiteral("Network error: ") + *response->transportError};
        if (!response->statusCode)
            return {false, QStringLiteral("No HTTP response")};
        const int status = *response->statusCode;
        if (status == 200)
            continue;
        if (ServerAnswer::isServerTrouble(status))
            return {false, ServerAnswer::httpStatusError(QStringLiteral("Confluence"), *response)};
        const std::optional<QString> said = ServerAnswer::reason(*response);
        const QString confluenceSaid = said ? QStringLiteral(" Confluence said: ") + *said : QString();
        const bool scope = status == 403 || (status == 401 && said && said->contains(QStringLiteral("scope")));
        if (scope)
            return {false, QStringLiteral("Confluence token lacks ") + probe.scope + QStringLiteral(" (HTTP ") +
                               QString::number(status) + QStringLiteral("). Re-mint with that scope.") +
                               confluenceSaid};
        if (status == 401)
            return {false,
                    QStringLiteral("Confluence token rejected (HTTP 401). Check the email + token combination.") +
                        confluenceSaid};
        return {false, ServerAnswer::httpStatusError(QStringLiteral("Confluence"), *response)};
    }
    return {true, std::nullopt};
}
