// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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
