// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Where a configured site runs. A Cloud site is reached through the Atlassian gateway with a cloud ID and the
// account's e-mail and API tokens; a Data Center site is the company's own server, asked directly at its
// address (context path kept) with a personal access token of its own for each product.
enum class SiteKind { cloud, dataCenter };

namespace SiteKinds {
/// The kind an address tells by itself: a host under atlassian.net or jira.com is Cloud, any other host is
/// taken for Data Center until the user or the server says otherwise.
SiteKind fromAddress(const QString& siteURL);
/// "cloud" or "dataCenter", as settings store it.
QString rawValue(SiteKind kind);
/// The kind a stored value names, or nothing for any other text.
std::optional<SiteKind> fromRawValue(QStringView raw);
/// The keyring account of a Data Center site's token for a product ("jira" or "confluence"); the service
/// (the item's server attribute) is the site's address, so two sites never share one token.
QString dataCenterTokenAccount(QStringView product);
} // namespace SiteKinds
