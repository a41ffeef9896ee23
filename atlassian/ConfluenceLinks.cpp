// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising Confluence page and blog-post links. Pure string work, kept apart from the network half.
#include "atlassian/ConfluenceClient.h"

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

} // namespace

std::optional<ConfluenceRef> ConfluenceClient::extractRef(const QString& candidate, const QString& baseURL)
{
    static const QRegularExpression pagePattern(QStringLiteral(R"re(/wiki/spaces/([^/]+)/pages/(\d+))re"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression blogPattern(QStringLiteral(R"re(/wiki/spaces/([^/]+)/blog/(?:\d+/)*(\d+))re"),
                                                QRegularExpression::UseUnicodePropertiesOption);

    const QString trimmed = candidate.trimmed();
    // Both forms need this segment; checking it first spares parsing a long clipboard text as a URL.
    if (!trimmed.contains(QStringLiteral("/wiki/spaces/")))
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
    return refFrom(blogPattern, trimmed, true);
}
