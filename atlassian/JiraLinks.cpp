// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising Jira issue links: the issue forms of the link table. Pure string work, kept apart from the
// network half of the client.
#include "atlassian/JiraClient.h"

#include "atlassian/LinkForms.h"
#include "atlassian/SiteHost.h"

std::optional<JiraRef> JiraClient::extractRef(QStringView candidate, const SiteHost::Site& site)
{
    std::optional<LinkForms::Recognised> found = LinkForms::recognise(candidate, site);
    if (!found || !std::holds_alternative<JiraRef>(*found))
        return std::nullopt;
    return std::get<JiraRef>(std::move(*found));
}

std::optional<JiraRef> JiraClient::extractRef(const QString& candidate, const QString& baseURL)
{
    const std::optional<SiteHost::Site> site = SiteHost::parse(baseURL);
    if (!site)
        return std::nullopt;
    return extractRef(QStringView(candidate), *site);
}
