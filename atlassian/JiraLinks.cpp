// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising Jira issue links. Pure string work, kept apart from the network half of the client.
#include "atlassian/JiraClient.h"

#include "atlassian/SiteHost.h"

#include <QRegularExpression>

std::optional<JiraRef> JiraClient::extractRef(const QString& candidate, const QString& baseURL)
{
    // \s is Unicode-aware, as in the engines these patterns come from, so a no-break space ends a link.
    static const QRegularExpression linkPattern(
        QStringLiteral(R"re(^https?://([^/\s]+)/browse/([A-Za-z][A-Za-z0-9]*-[0-9]+)(?:[/?#][^\s]*)?$)re"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression commentPattern(QStringLiteral(R"re(focusedCommentId=(\d+))re"),
                                                   QRegularExpression::UseUnicodePropertiesOption);

    const QString trimmed = candidate.trimmed();
    // Only a whole link of one word can match. Checking that first keeps a long clipboard text, which is a
    // candidate too, from being handed to the pattern.
    if (!trimmed.startsWith(QStringLiteral("http")) || !trimmed.contains(QStringLiteral("/browse/")) ||
        SiteHost::containsWhitespace(trimmed))
        return std::nullopt;
    const QRegularExpressionMatch link = linkPattern.match(trimmed);
    if (!link.hasMatch() || link.lastCapturedIndex() < 2 || !link.hasCaptured(1) || !link.hasCaptured(2))
        return std::nullopt;
    const QString host = link.captured(1).toLower();
    const QString key = link.captured(2).toUpper();

    const QString site = SiteHost::strippedSite(baseURL);
    const std::optional<QString> siteHost = SiteHost::hostOf(site);
    if (!siteHost || *siteHost != host)
        return std::nullopt;

    std::optional<QString> commentId;
    const QRegularExpressionMatch comment = commentPattern.match(trimmed);
    if (comment.hasMatch() && comment.hasCaptured(1))
        commentId = comment.captured(1);

    QString url = site + QStringLiteral("/browse/") + key;
    if (commentId)
        url += QStringLiteral("?focusedCommentId=") + *commentId;
    return JiraRef{key, url, commentId};
}
