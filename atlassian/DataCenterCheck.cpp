// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/DataCenterCheck.h"

#include "atlassian/BlockingExchange.h"
#include "atlassian/ClientContext.h"
#include "atlassian/DataCenterClient.h"
#include "atlassian/ServerAnswer.h"
#include "atlassian/SiteHost.h"
#include "core/LogStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

ConnectionCheck::Outcome DataCenterCheck::run(const ClientContext& context, ConnectionCheck::Product product)
{
    const bool jira = product == ConnectionCheck::Product::jira;
    const QString name = jira ? QStringLiteral("Jira") : QStringLiteral("Confluence");
    const std::optional<SiteHost::Site> site = SiteHost::parse(context.site, SiteKind::dataCenter);
    if (!site)
        return {false,
                QCoreApplication::translate("DataCenterCheck", "Enter the site's address, e.g. "
                                                               "https://jira.example.com."),
                std::nullopt};
    if (context.token.isEmpty())
        return {false,
                QCoreApplication::translate("DataCenterCheck",
                                            "No personal access token for %1. Create one in your %2 profile.")
                    .arg(site->host, name),
                std::nullopt};
    const std::optional<QUrl> url =
        jira ? DataCenterClient::jiraMyselfURL(site->base()) : DataCenterClient::confluenceCurrentUserURL(site->base());
    if (!url)
        return {false, QStringLiteral("Couldn't build API URL"), std::nullopt};
    log(QStringLiteral("connection: GET ") + url->path() + QStringLiteral(" on ") + site->host);
    const std::optional<HttpResponse> response = BlockingExchange::run(
        *context.http,
        AtlassianEndpoints::request(*url, DataCenterClient::bearer(context.token), context.requestTimeoutMs),
        context.deadline);
    if (!response)
        return {false,
                QCoreApplication::translate("DataCenterCheck", "%1 did not answer in time. Check the address and "
                                                               "your network, then try again.")
                    .arg(site->host),
                std::nullopt};
    if (response->transportError || response->statusCode != 200)
        return {false, DataCenterClient::failureText(name, site->host, *response), std::nullopt};
    const QJsonObject user = QJsonDocument::fromJson(response->body).object();
    // Confluence answers a token it did not accept as the anonymous user.
    const bool anonymous = user.value(QStringLiteral("type")).toString() == QStringLiteral("anonymous") ||
                           user.value(QStringLiteral("displayName")).toString().isEmpty();
    if (anonymous)
        return {false,
                QCoreApplication::translate("DataCenterCheck", "Token rejected by %1. Create a personal access "
                                                               "token in your %2 profile.")
                    .arg(site->host, name),
                std::nullopt};
    const QString who = ServerAnswer::cleanText(user.value(QStringLiteral("displayName")).toString());
    return {true,
            QCoreApplication::translate("DataCenterCheck", "Connected to %1 (%2) as %3.").arg(site->host, name, who),
            std::nullopt};
}

std::optional<SiteKind> DataCenterCheck::kindFromServer(const ClientContext& context)
{
    const std::optional<SiteHost::Site> site = SiteHost::parse(context.site, SiteKind::dataCenter);
    if (!site)
        return std::nullopt;
    const std::optional<QUrl> url = DataCenterClient::serverInfoURL(site->base());
    if (!url)
        return std::nullopt;
    const std::optional<HttpResponse> response = BlockingExchange::run(
        *context.http, AtlassianEndpoints::request(*url, std::nullopt, context.requestTimeoutMs), context.deadline);
    if (!response || response->transportError || response->statusCode != 200)
        return std::nullopt;
    const QString type =
        QJsonDocument::fromJson(response->body).object().value(QStringLiteral("deploymentType")).toString();
    if (type == QStringLiteral("Cloud"))
        return SiteKind::cloud;
    if (type == QStringLiteral("Server") || type == QStringLiteral("DataCenter"))
        return SiteKind::dataCenter;
    return std::nullopt;
}
