// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising Confluence page and blog-post links. Pure string work, kept apart from the network half.
#include "atlassian/ConfluenceClient.h"

#include "atlassian/LinkPath.h"
#include "atlassian/PageLinkForms.h"
#include "atlassian/SiteHost.h"

#include <QRegularExpression>

namespace {

std::optional<ConfluenceRef> refFrom(const QRegularExpression& pattern, const QString& trimmed, bool isBlog)
{
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch() || match.lastCapturedIndex() < 2 || !match.hasCaptured(1) || !match.hasCaptured(2))
        return std::nullopt;
    return ConfluenceRef{match.captured(2), match.captured(1).toUpper(), isBlog, trimmed};
}

// The editor, view-action and short-link forms, written out as the page's own link on the site.
std::optional<ConfluenceRef> otherForm(const QString& trimmed, const QString& baseURL)
{
    const std::optional<SiteHost::Origin> site = SiteHost::originOf(baseURL);
    if (!site)
        return std::nullopt;
    const std::optional<qsizetype> path = SiteHost::pathAfterHost(trimmed, site->host);
    if (!path)
        return std::nullopt;
    const std::optional<PageLinkForms::Page> page =
        PageLinkForms::page(LinkPath::from(QStringView(trimmed).sliced(*path)));
    if (!page)
        return std::nullopt;
    return ConfluenceRef{page->pageId, page->space.toUpper(), false,
                         PageLinkForms::canonicalURL(site->origin, page->space, page->pageId)};
}

} // namespace

std::optional<ConfluenceRef> ConfluenceClient::extractRef(const QString& candidate, const QString& baseURL)
{
    static const QRegularExpression pagePattern(QStringLiteral(R"re(/wiki/spaces/([^/]+)/pages/(\d+))re"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression blogPattern(QStringLiteral(R"re(/wiki/spaces/([^/]+)/blog/(?:\d+/)*(\d+))re"),
                                                QRegularExpression::UseUnicodePropertiesOption);

    const QString trimmed = candidate.trimmed();
    // Every form has this segment; checking it first spares parsing a long clipboard text as a URL.
    if (!trimmed.contains(QStringLiteral("/wiki/")))
        return std::nullopt;
    // The copied text becomes the link target as it stands, so a text with words around the link is no
    // link: "https://…/pages/1 please" would otherwise point at ".../1 please". The URL found inside that
    // text is a candidate of its own.
    if (SiteHost::containsWhitespace(trimmed))
        return std::nullopt;
    const std::optional<QString> linkHost = SiteHost::hostOf(trimmed);
    if (!linkHost)
        return std::nullopt;
    const std::optional<QString> siteHost = SiteHost::hostOf(SiteHost::strippedSite(baseURL));
    if (!siteHost || *siteHost != *linkHost)
        return std::nullopt;

    if (auto page = refFrom(pagePattern, trimmed, false))
        return page;
    if (auto blog = refFrom(blogPattern, trimmed, true))
        return blog;
    return otherForm(trimmed, baseURL);
}
