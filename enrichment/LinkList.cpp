// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/LinkList.h"

#include "enrichment/LinkScanner.h"

#include "atlassian/SiteHost.h"

#include <QSet>

namespace {
bool isSeparator(QChar c)
{
    // Most of a text is ASCII, and a copied text may be one word of megabytes: the common case is one test.
    const char16_t u = c.unicode();
    if (u > u' ' && u < 0x7F)
        return u == u',' || u == u';';
    return c.isSpace();
}

// The sites read once; an entry stays empty where the configured text is no site.
using Sites = QList<std::optional<SiteHost::Site>>;

std::optional<Enrichment::ListedLink> recognise(QStringView piece, const Sites& sites)
{
    for (qsizetype site = 0; site < sites.size(); ++site) {
        if (!sites.at(site))
            continue;
        if (std::optional<JiraRef> jira = JiraClient::extractRef(piece, *sites.at(site)))
            return Enrichment::ListedLink{Enrichment::DetectedRef{std::move(*jira)}, site};
        if (std::optional<ConfluenceRef> page = ConfluenceClient::extractRef(piece, *sites.at(site)))
            return Enrichment::ListedLink{Enrichment::DetectedRef{std::move(*page)}, site};
    }
    return std::nullopt;
}

Sites parsedSites(const QStringList& baseURLs)
{
    Sites sites;
    sites.reserve(baseURLs.size());
    for (const QString& baseURL : baseURLs)
        sites.append(SiteHost::parse(baseURL));
    return sites;
}

// What makes two links of a list the same: the issue (with its comment) or the page on its site, whatever
// form each was copied in.
QString identity(const Enrichment::ListedLink& link)
{
    if (const auto* jira = std::get_if<JiraRef>(&link.ref))
        return QStringLiteral("j ") + QString::number(link.site) + u' ' + jira->url;
    const auto& page = std::get<ConfluenceRef>(link.ref);
    return QStringLiteral("c ") + QString::number(link.site) + u' ' + page.pageId;
}
} // namespace

std::optional<Enrichment::LinkList> Enrichment::linkList(QStringView text, const QStringList& baseURLs)
{
    // The pieces are taken one at a time, so that a text which is no list (prose, one long word) is
    // turned down at its first piece that is no link, or after one walk over it.
    const Sites sites = parsedSites(baseURLs);
    LinkList list;
    QSet<QString> seen;
    qsizetype pieces = 0;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        while (at < size && isSeparator(text.at(at)))
            ++at;
        if (at == size)
            break;
        qsizetype end = at;
        while (end < size && !isSeparator(text.at(end)))
            ++end;
        if (pieces == 0 && end == size)
            return std::nullopt; // one piece: a single link, read the usual way
        ++pieces;
        std::optional<ListedLink> link = recognise(text.sliced(at, end - at), sites);
        if (!link)
            return std::nullopt;
        if (!seen.contains(identity(*link))) {
            seen.insert(identity(*link));
            if (list.links.size() < maxListLinks)
                list.links.append(std::move(*link));
            else
                ++list.leftOut;
        }
        at = end;
    }
    if (pieces < 2)
        return std::nullopt;
    return list;
}

Enrichment::LinkList Enrichment::hrefLinkList(QStringView html, const QStringList& baseURLs)
{
    const Sites sites = parsedSites(baseURLs);
    QList<QStringView> hrefs;
    LinkScanner::appendHrefs(hrefs, html);
    LinkList list;
    QSet<QString> seen;
    for (const QStringView raw : std::as_const(hrefs)) {
        // Read as a browser reads the attribute; an href it could read otherwise than this reader is left out.
        const std::optional<QString> href = LinkScanner::hrefValue(raw);
        if (!href)
            continue;
        std::optional<ListedLink> link = recognise(*href, sites);
        if (!link || seen.contains(identity(*link)))
            continue;
        seen.insert(identity(*link));
        if (list.links.size() < maxListLinks)
            list.links.append(std::move(*link));
        else
            ++list.leftOut;
    }
    return list;
}

qsizetype Enrichment::linkCount(QStringView text, const QStringList& baseURLs)
{
    const Sites sites = parsedSites(baseURLs);
    if (recognise(text, sites))
        return 1;
    QList<QStringView> urls;
    LinkScanner::appendURLs(urls, text);
    QSet<QString> seen;
    for (const QStringView url : std::as_const(urls)) {
        if (const std::optional<ListedLink> link = recognise(url, sites))
            seen.insert(identity(*link));
    }
    return seen.size();
}
