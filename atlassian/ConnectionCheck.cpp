// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ConnectionCheck.h"

#include "atlassian/ClientContext.h"
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"

ConnectionCheck::Outcome ConnectionCheck::run(const ClientContext& context, Product product)
{
    // Discovery always asks the tenant endpoint, also with a cloud ID cached: the test is of the site as typed.
    ClientContext lookup = context;
    lookup.cloudId.clear();
    const auto discovered = JiraClient::discoverResource(lookup);
    if (!discovered.resource)
        return {false,
                discovered.error.value_or(QStringLiteral("Couldn't reach ") + context.site + QStringLiteral(".")),
                std::nullopt};
    const JiraClient::AccessibleResource resource = *discovered.resource;
    ClientContext probing = context;
    probing.cloudId = resource.cloudId;
    Outcome outcome;
    if (product == Product::jira) {
        const auto probe = JiraClient::probeToken(probing);
        outcome.accepted = probe.resource.has_value();
        outcome.message = outcome.accepted ? QStringLiteral("Connected to ") + resource.siteName + QStringLiteral(".")
                                           : probe.error.value_or(QStringLiteral("Token probe failed."));
    } else {
        const auto probe = ConfluenceClient::probeToken(probing);
        outcome.accepted = probe.ok;
        outcome.message = outcome.accepted
                              ? QStringLiteral("Connected to Confluence on ") + resource.siteName + QStringLiteral(".")
                              : probe.error.value_or(QStringLiteral("Confluence token probe failed."));
    }
    if (outcome.accepted)
        outcome.cloudId = resource.cloudId;
    return outcome;
}
