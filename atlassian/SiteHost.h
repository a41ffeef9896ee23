// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The configured Atlassian site as the recognisers compare it with a copied link. The site is read once per
// detection; every candidate is then held against it without parsing it as a URL.
namespace SiteHost {

struct Site {
    /// The host in lower case, as the URL parser reads it.
    QString host;
    /// ":" and the port when the configured URL names one, else empty.
    QString port;
    /// Scheme, host and port, the one start of every link written for the site: user information, path,
    /// query and fragment of the configured text never reach a link.
    QString origin;

    bool operator==(const Site&) const = default;
};

/// The site from its configured URL (leading and trailing "/" removed), when that is an http or https URL
/// with a host.
std::optional<Site> parse(const QString& baseURL);

enum class SchemeCase { asWritten, any };

/// Where the path of a link on the site begins: the text starts with "http://" or "https://" (in lower case,
/// or in any case), then the site's host in any letter case and the site's port (when it names one) up to
/// the first "/", which is returned. Nothing when the text is no link on the site: another port, user
/// information, a backslash or any other character in the host part makes it another host, whatever a URL
/// parser would make of it.
std::optional<qsizetype> pathStart(QStringView text, const Site& site, SchemeCase schemeCase);

/// The site URL with every leading and trailing "/" removed (whitespace is left alone).
QString strippedSite(const QString& baseURL);
/// The text without whitespace at either end, as QStringView::trimmed(), quicker when there is none.
QStringView trimmed(QStringView text);
/// Whether any character is whitespace; a copied link is one word.
bool containsWhitespace(QStringView text);
/// Where needle first stands in text at or after from, or -1; quicker than QStringView::indexOf() on links.
qsizetype indexOf(QStringView text, QStringView needle, qsizetype from = 0);
/// Whether needle stands in text at position at.
bool matchesAt(QStringView text, qsizetype at, QStringView needle);
} // namespace SiteHost
