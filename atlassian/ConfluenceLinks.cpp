// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising Confluence page and blog-post links: the page forms of the link table. Pure string work, kept
// apart from the network half. The link written is the site's origin and the page's own path, so nothing
// else of the copied text (its scheme, its host part, its query) can reach the pasted link.
#include "atlassian/ConfluenceClient.h"

#include "atlassian/LinkForms.h"
#include "atlassian/SiteHost.h"

std::optional<ConfluenceRef> ConfluenceClient::extractRef(QStringView candidate, const SiteHost::Site& site)
{
    std::optional<LinkForms::Recognised> found = LinkForms::recognise(candidate, site);
    if (!found || !std::holds_alternative<ConfluenceRef>(*found))
        return std::nullopt;
    return std::get<ConfluenceRef>(std::move(*found));
}

std::optional<ConfluenceRef> ConfluenceClient::extractRef(const QString& candidate, const QString& baseURL)
{
    const std::optional<SiteHost::Site> site = SiteHost::parse(baseURL);
    if (!site)
        return std::nullopt;
    return extractRef(QStringView(candidate), *site);
}
