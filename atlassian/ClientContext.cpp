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
