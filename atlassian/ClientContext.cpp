// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ClientContext.h"

#include "core/Settings.h"

ClientContext ClientContext::capture(const Settings& settings, HttpClient& http, const QString& token)
{
    ClientContext context;
    context.http = &http;
    context.gateway = settings.apiGatewayURL();
    if (context.gateway.isEmpty())
        context.gateway = Settings::defaultAPIGatewayURL;
    context.cloudId = settings.cloudId();
    context.site = settings.baseURL();
    context.email = settings.email();
    context.token = token;
    return context;
}

ClientContext ClientContext::captureSite(const Settings& settings, HttpClient& http, qsizetype site,
                                         const QString& token)
{
    ClientContext context = capture(settings, http, token);
    context.site = settings.siteURLs().value(site);
    context.cloudId = settings.cloudIdOfSite(site);
    context.dataCenter = settings.kindOfSite(site) == SiteKind::dataCenter;
    return context;
}
