// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The configured Atlassian site as the recognisers compare it with a copied link. The site is read once per
// detection; every candidate is then held against it without a URL parser of its own.
namespace SiteHost {

struct Site {
    /// The host as a browser reads it: in lower case, an international name in its ASCII (punycode) form.
    QString host;
    /// The port when the configured URL names one other than its scheme's default, in digits, else empty.
    QString port;
    /// Scheme, host and port, the one start of every link written for the site: user information, path,
    /// query and fragment of the configured text never reach a link, and neither does a default port.
    QString origin;

    bool operator==(const Site&) const = default;
};

/// The site from its configured URL (leading and trailing "/" removed), when that is an http or https URL
/// with a host.
std::optional<Site> parse(const QString& baseURL);

/// The port a link names on its host as a browser reads it: empty for none or the scheme's default,
/// otherwise its number in digits; nothing when it is no port.
std::optional<QString> effectivePort(QStringView port, bool https);
/// The host part of a link as a browser reads it (percent-escapes decoded, an international name in its
/// ASCII form, lower case), or nothing when it is no host.
std::optional<QString> effectiveHost(QStringView host);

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
