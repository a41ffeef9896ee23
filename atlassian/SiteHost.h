// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The configured Atlassian site as the recognisers compare it with a copied link.
namespace SiteHost {
/// The site URL with every leading and trailing "/" removed (whitespace is left alone).
QString strippedSite(const QString& baseURL);
/// The host in lower case, or nothing when the text is no URL with a host.
std::optional<QString> hostOf(const QString& url);
/// Whether any character is whitespace; a copied link is one word.
bool containsWhitespace(const QString& text);
} // namespace SiteHost

namespace SiteHost {
struct Origin {
    /// The host in lower case.
    QString host;
    /// Scheme, host and port: user information, path, query and fragment of the configured text never reach
    /// a written link.
    QString origin;
};
/// The configured site (leading and trailing "/" removed) when it is an http or https URL with a host.
std::optional<Origin> originOf(const QString& baseURL);
/// Where the path of a link on the host begins: the text starts with "http://" or "https://" in any letter
/// case, then the host in any letter case up to the first "/", whose position is returned. A port, user
/// information or any other character in the host part makes it another host.
std::optional<qsizetype> pathAfterHost(QStringView text, const QString& host);
} // namespace SiteHost
