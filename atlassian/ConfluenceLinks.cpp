// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising Confluence page and blog-post links. Pure string work, kept apart from the network half.
//
// A link is "http://" or "https://", the site's host, and a path holding "/wiki/spaces/<space>/pages/<id>"
// or "/wiki/spaces/<space>/blog/" + any all-digit date segments + "<id>". The page form is looked for first,
// over the whole path, then the blog form. Only the path counts: the same words in a query or a fragment
// name no page. The link that is written is the site's origin, that page path and the title slug after it,
// so nothing else of the copied text (its scheme, its host part, its query) can reach the pasted link.
// The editor, the view action and the Share button's short link are read last; they are written out as the
// page's own address.
#include "atlassian/ConfluenceClient.h"

#include "atlassian/JiraClient.h"
#include "atlassian/LinkPath.h"
#include "atlassian/PageLinkForms.h"
#include "atlassian/SiteHost.h"

#include <QUrl>

namespace {
constexpr QStringView wikiSpaces = u"/wiki/spaces/";
constexpr qsizetype maxSlugLength = 1024;

struct PagePath {
    QStringView space;
    QStringView id;
    /// From the start of "/wiki/spaces/" to the end of the id.
    QStringView path;
    /// The segment after the id, or empty.
    QStringView slug;
};

// The path at the start of the text: up to its query or fragment.
QStringView pathOf(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != u'?' && text.at(end) != u'#')
        ++end;
    return text.first(end);
}

qsizetype digitsAt(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return end - at;
}

QStringView segmentAt(QStringView text, qsizetype at)
{
    const qsizetype slash = text.indexOf(u'/', at);
    return text.sliced(at, (slash < 0 ? text.size() : slash) - at);
}

PagePath pagePath(QStringView path, qsizetype start, QStringView space, qsizetype idStart, qsizetype idLength)
{
    const qsizetype end = idStart + idLength;
    QStringView slug;
    if (end < path.size() && path.at(end) == u'/')
        slug = segmentAt(path, end + 1);
    return {space, path.sliced(idStart, idLength), path.sliced(start, end - start), slug};
}

// The first "/wiki/spaces/<space>/pages/<digits>" in the path.
std::optional<PagePath> pageForm(QStringView path, qsizetype first)
{
    static constexpr QStringView pages = u"/pages/";
    for (qsizetype at = first; at >= 0; at = SiteHost::indexOf(path, wikiSpaces, at + 1)) {
        const qsizetype spaceStart = at + wikiSpaces.size();
        const QStringView space = segmentAt(path, spaceStart);
        const qsizetype after = spaceStart + space.size();
        if (space.isEmpty() || !SiteHost::matchesAt(path, after, pages))
            continue;
        const qsizetype idStart = after + pages.size();
        const qsizetype digits = digitsAt(path, idStart);
        if (digits > 0)
            return pagePath(path, at, space, idStart, digits);
    }
    return std::nullopt;
}

// The first "/wiki/spaces/<space>/blog/" followed by all-digit segments: the id is the last all-digit
// segment, the ones before it being the post's date.
std::optional<PagePath> blogForm(QStringView path, qsizetype first)
{
    static constexpr QStringView blog = u"/blog/";
    for (qsizetype at = first; at >= 0; at = SiteHost::indexOf(path, wikiSpaces, at + 1)) {
        const qsizetype spaceStart = at + wikiSpaces.size();
        const QStringView space = segmentAt(path, spaceStart);
        const qsizetype after = spaceStart + space.size();
        if (space.isEmpty() || !SiteHost::matchesAt(path, after, blog))
            continue;
        qsizetype segment = after + blog.size();
        std::optional<std::pair<qsizetype, qsizetype>> last; // start and length of the last digit run
        while (const qsizetype digits = digitsAt(path, segment)) {
            last = {segment, digits};
            if (segment + digits >= path.size() || path.at(segment + digits) != u'/')
                break;
            segment += digits + 1;
        }
        if (last)
            return pagePath(path, at, space, last->first, last->second);
    }
    return std::nullopt;
}

std::optional<ConfluenceRef> refFrom(const std::optional<PagePath>& found, const SiteHost::Site& site, bool isBlog)
{
    if (!found || found->id.size() > JiraClient::maxIdDigits || found->space == u"." || found->space == u"..")
        return std::nullopt;
    QString path = found->path.toString();
    // A title slug is a few words; a longer one is no title, and the link works without it.
    if (!found->slug.isEmpty() && found->slug.size() <= maxSlugLength && found->slug != u"." && found->slug != u"..")
        path += u'/' + found->slug.toString();
    // Parsed once more so that what is written is one well-formed URL on the site, percent-encoded as needed.
    const QUrl url(site.origin + path, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return ConfluenceRef{found->id.toString(), found->space.toString().toUpper(), isBlog,
                         url.toString(QUrl::FullyEncoded)};
}
} // namespace

std::optional<ConfluenceRef> ConfluenceClient::extractRef(QStringView candidate, const SiteHost::Site& site)
{
    const QStringView trimmed = SiteHost::trimmed(candidate);
    const std::optional<qsizetype> start = SiteHost::pathStart(trimmed, site, SiteHost::SchemeCase::any);
    if (!start)
        return std::nullopt;
    const QStringView path = pathOf(trimmed.sliced(*start));
    // A text with words after the link is no link; the URL found inside it is a candidate of its own.
    if (SiteHost::containsWhitespace(trimmed))
        return std::nullopt;
    const qsizetype first = SiteHost::indexOf(path, wikiSpaces);
    if (first >= 0) {
        std::optional<PagePath> found = pageForm(path, first);
        const bool isBlog = !found;
        if (isBlog)
            found = blogForm(path, first);
        if (std::optional<ConfluenceRef> ref = refFrom(found, site, isBlog))
            return ref;
        // Of the other forms only the editor lives under a space; any other page of a space (its overview,
        // say) is turned down before its path is taken apart.
        if (SiteHost::indexOf(path, u"/pages/edit-v2/", first) < 0)
            return std::nullopt;
    } else if (!SiteHost::matchesAt(path, 0, u"/wiki/pages/") && !SiteHost::matchesAt(path, 0, u"/wiki/x/")) {
        return std::nullopt;
    }
    const std::optional<PageLinkForms::Page> page = PageLinkForms::page(LinkPath::from(trimmed.sliced(*start)));
    if (!page)
        return std::nullopt;
    return ConfluenceRef{page->pageId, page->space.toUpper(), false,
                         PageLinkForms::canonicalURL(site.origin, page->space, page->pageId)};
}

std::optional<ConfluenceRef> ConfluenceClient::extractRef(const QString& candidate, const QString& baseURL)
{
    const std::optional<SiteHost::Site> site = SiteHost::parse(baseURL);
    if (!site)
        return std::nullopt;
    return extractRef(QStringView(candidate), *site);
}
