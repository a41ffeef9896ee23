// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising Jira issue links. Pure string work, kept apart from the network half of the client.
#include "atlassian/JiraClient.h"

#include "atlassian/IssueLinkForms.h"
#include "atlassian/LinkPath.h"
#include "atlassian/SiteHost.h"

#include <QRegularExpression>

namespace {
std::optional<QString> commentIdIn(const QString& trimmed)
{
    static const QRegularExpression commentPattern(QStringLiteral(R"re(focusedCommentId=(\d+))re"),
                                                   QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch comment = commentPattern.match(trimmed);
    if (comment.hasMatch() && comment.hasCaptured(1))
        return comment.captured(1);
    return std::nullopt;
}

// The issue's "/browse/" link on the site, built from the site's own origin.
JiraRef refOn(const QString& site, const QString& key, const std::optional<QString>& commentId)
{
    QString url = site + QStringLiteral("/browse/") + key;
    if (commentId)
        url += QStringLiteral("?focusedCommentId=") + *commentId;
    return JiraRef{key, url, commentId};
}

// The other link forms: "http://" or "https://", the site's host in any letter case up to the first "/",
// then a path and query that name an issue. A port or user information makes the host part another host.
std::optional<JiraRef> otherForm(const QString& trimmed, const QString& baseURL)
{
    qsizetype hostStart = 0;
    if (trimmed.startsWith(QStringLiteral("https://")))
        hostStart = 8;
    else if (trimmed.startsWith(QStringLiteral("http://")))
        hostStart = 7;
    else
        return std::nullopt;
    const qsizetype slash = trimmed.indexOf(u'/', hostStart);
    if (slash < 0)
        return std::nullopt;
    const std::optional<SiteHost::Origin> site = SiteHost::originOf(baseURL);
    if (!site || trimmed.sliced(hostStart, slash - hostStart).toLower() != site->host)
        return std::nullopt;
    const LinkPath path = LinkPath::from(QStringView(trimmed).sliced(slash));
    const std::optional<QStringView> key = IssueLinkForms::issueKey(path);
    if (!key)
        return std::nullopt;
    return refOn(site->origin, key->toString().toUpper(), commentIdIn(trimmed));
}
} // namespace

std::optional<JiraRef> JiraClient::extractRef(const QString& candidate, const QString& baseURL)
{
    // \s is Unicode-aware, as in the engines these patterns come from, so a no-break space ends a link.
    static const QRegularExpression linkPattern(
        QStringLiteral(R"re(^https?://([^/\s]+)/browse/([A-Za-z][A-Za-z0-9]*-[0-9]+)(?:[/?#][^\s]*)?$)re"),
        QRegularExpression::UseUnicodePropertiesOption);

    const QString trimmed = candidate.trimmed();
    // Only a whole link of one word can match. Checking that first keeps a long clipboard text, which is a
    // candidate too, from being handed to the pattern.
    if (!trimmed.startsWith(QStringLiteral("http")) || SiteHost::containsWhitespace(trimmed))
        return std::nullopt;
    if (!trimmed.contains(QStringLiteral("/browse/")))
        return otherForm(trimmed, baseURL);
    const QRegularExpressionMatch link = linkPattern.match(trimmed);
    if (!link.hasMatch() || link.lastCapturedIndex() < 2 || !link.hasCaptured(1) || !link.hasCaptured(2))
        return otherForm(trimmed, baseURL);
    const QString host = link.captured(1).toLower();
    const QString key = link.captured(2).toUpper();

    const QString site = SiteHost::strippedSite(baseURL);
    const std::optional<QString> siteHost = SiteHost::hostOf(site);
    if (!siteHost || *siteHost != host)
        return std::nullopt;
    return refOn(site, key, commentIdIn(trimmed));
}
