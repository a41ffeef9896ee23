// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/PageLinkForms.h"

#include "atlassian/LinkPath.h"
#include "atlassian/ShortLink.h"

#include <QUrl>

namespace {
// The most digits a page id has; a longer number is no id.
constexpr qsizetype maxIdDigits = 20;

bool isPageId(QStringView text)
{
    if (text.isEmpty() || text.size() > maxIdDigits)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A space key segment: "." and ".." would move the written link to another path.
bool isSpace(QStringView text)
{
    return !text.isEmpty() && text != u"." && text != u"..";
}
} // namespace

std::optional<PageLinkForms::Page> PageLinkForms::page(const LinkPath& path)
{
    const QList<QStringView>& segments = path.segments;
    // /wiki/spaces/SPACE/pages/edit-v2/ID, possibly followed by more path.
    if (segments.size() >= 6 && path.startsWith({u"wiki", u"spaces"}) && isSpace(segments.at(2)) &&
        segments.at(3) == u"pages" && segments.at(4) == u"edit-v2" && isPageId(segments.at(5)))
        return Page{segments.at(5).toString(), segments.at(2).toString()};

    const QList<QStringView> exact = path.withoutTrailingSlash();
    // /wiki/pages/viewpage.action?pageId=ID
    if (exact.size() == 3 && path.startsWith({u"wiki", u"pages", u"viewpage.action"})) {
        if (const std::optional<QStringView> id = path.queryValue(u"pageId"); id && isPageId(*id))
            return Page{id->toString(), QString()};
        return std::nullopt;
    }
    // /wiki/x/CODE
    if (exact.size() == 3 && path.startsWith({u"wiki", u"x"})) {
        if (const std::optional<quint64> id = ShortLink::pageId(exact.at(2)))
            return Page{QString::number(*id), QString()};
    }
    return std::nullopt;
}

QString PageLinkForms::canonicalURL(const QString& origin, const QString& space, const QString& pageId)
{
    if (!isSpace(space))
        return origin + QStringLiteral("/wiki/pages/viewpage.action?pageId=") + pageId;
    // A key the server names could hold what ends a path segment; that is encoded, and the whole parsed
    // once more so that anything else a URL may not hold is percent-encoded too.
    QString segment = space;
    segment.replace(u'/', QStringLiteral("%2F"))
        .replace(u'?', QStringLiteral("%3F"))
        .replace(u'#', QStringLiteral("%23"));
    const QUrl url(origin + QStringLiteral("/wiki/spaces/") + segment + QStringLiteral("/pages/") + pageId,
                   QUrl::TolerantMode);
    return url.toString(QUrl::FullyEncoded);
}
