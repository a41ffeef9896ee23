// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

struct LinkPath;

// The Confluence link forms besides a page's or blog post's own address: the editor
// ("/wiki/spaces/SPACE/pages/edit-v2/ID"), the old view action ("/wiki/pages/viewpage.action?pageId=ID")
// and the Share button's short link ("/wiki/x/CODE"). The last two carry no space key.
namespace PageLinkForms {
struct Page {
    QString pageId;
    /// The space key as the link writes it; empty when the link carries none.
    QString space;

    bool operator==(const Page&) const = default;
};

/// The page that the path and query of a link on the site name by one of these forms, or nothing.
std::optional<Page> page(const LinkPath& path);
/// The page's own link on the site: origin + "/wiki/spaces/" + space + "/pages/" + id, or, while the space
/// is not known, the view action that finds the page by its id alone.
QString canonicalURL(const QString& origin, const QString& space, const QString& pageId);
} // namespace PageLinkForms
