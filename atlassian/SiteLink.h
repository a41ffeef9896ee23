// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace SiteHost {
struct Site;
}

// A copied text read as a browser reads a link, for the parts that decide which issue or page it opens:
// the scheme in any case, tab and line breaks dropped, a backslash for a slash, the host as the URL
// parser maps it, the default port dropped, the path in segments. What a browser and the site could read
// in two ways is turned down here rather than guessed: user information, dot segments (also escaped) and
// escapes of letters, digits and "-._~", which servers read as the character itself.
namespace SiteLink {
struct Link {
    /// The path's segments between "/" (or "\"), as written; "/a/b/" has "a", "b" and "".
    QStringList segments;
    /// Between "?" and "#" (or the end); empty when there is none.
    QString query;
    /// After "#"; empty when there is none.
    QString fragment;
};

/// Whether the text begins as a link on the site: scheme, host and port. Cheap, for turning down the
/// many links of a copied page that are of other hosts.
bool isOnSite(QStringView text, const SiteHost::Site& site);
/// The text, trimmed, read as a link on the site, or nothing when it is none or is ambiguous.
std::optional<Link> read(QStringView text, const SiteHost::Site& site);
/// The value of the first parameter with exactly this name in a query or fragment ("a=1&b=2"), as written.
std::optional<QStringView> parameter(QStringView parameters, QStringView name);
/// Whether the segment is "." or "..", also when written with "%2e".
bool isDotSegment(QStringView segment);
} // namespace SiteLink
