// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising Jira issue links. Pure string work, kept apart from the network half of the client.
//
// A link is "http://" or "https://", the site's host, "/browse/", an issue key (a letter, letters or digits,
// "-", digits), then the end or "/", "?" or "#" and anything but whitespace; or, on the same site, one of the
// other forms that name an issue (a board with the issue open, a project's issue view, a service-desk queue or
// portal request). It is read by hand, not by a pattern: detection holds every link of a copied page against
// it on the main thread.
#include "atlassian/JiraClient.h"

#include "atlassian/IssueLinkForms.h"
#include "atlassian/LinkPath.h"
#include "atlassian/SiteHost.h"

namespace {
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The length of the issue key at the start of text, or 0 when none stands there, followed by the end or by
// "/", "?" or "#".
qsizetype keyLength(QStringView text)
{
    qsizetype i = 0;
    if (text.isEmpty() || !isAsciiLetter(text.front()))
        return 0;
    while (i < text.size() && (isAsciiLetter(text.at(i)) || isAsciiDigit(text.at(i))))
        ++i;
    if (i == text.size() || text.at(i) != u'-')
        return 0;
    const qsizetype digitsStart = ++i;
    while (i < text.size() && isAsciiDigit(text.at(i)))
        ++i;
    if (i == digitsStart)
        return 0;
    if (i < text.size() && text.at(i) != u'/' && text.at(i) != u'?' && text.at(i) != u'#')
        return 0;
    return i;
}

// The digits after the first "focusedCommentId=" that has any, in the query or the fragment alike; an id
// longer than the longest a comment has is no comment id.
std::optional<QString> commentIdIn(QStringView text)
{
    static constexpr QStringView parameter = u"focusedCommentId=";
    for (qsizetype at = text.indexOf(parameter); at >= 0; at = text.indexOf(parameter, at + 1)) {
        const qsizetype start = at + parameter.size();
        qsizetype end = start;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        if (end == start)
            continue;
        if (end - start > JiraClient::maxIdDigits)
            return std::nullopt;
        return text.sliced(start, end - start).toString();
    }
    return std::nullopt;
}
} // namespace

std::optional<JiraRef> JiraClient::extractRef(QStringView candidate, const SiteHost::Site& site)
{
    static constexpr QStringView browse = u"/browse/";
    const QStringView trimmed = SiteHost::trimmed(candidate);
    const std::optional<qsizetype> path = SiteHost::pathStart(trimmed, site, SiteHost::SchemeCase::asWritten);
    if (!path)
        return std::nullopt;
    QString key;
    if (SiteHost::matchesAt(trimmed, *path, browse)) {
        const QStringView rest = trimmed.sliced(*path + browse.size());
        const qsizetype length = keyLength(rest);
        if (length > 0)
            key = rest.first(length).toString().toUpper();
    }
    if (key.isEmpty()) {
        // The other forms all live under one of two paths or carry the parameter; a link of the site that is
        // none of them (its wiki, say) is turned down before its path is taken apart.
        const QStringView afterHost = trimmed.sliced(*path);
        if (!SiteHost::matchesAt(afterHost, 0, u"/jira/") && !SiteHost::matchesAt(afterHost, 0, u"/servicedesk/")) {
            const qsizetype query = afterHost.indexOf(u'?');
            if (query < 0 || SiteHost::indexOf(afterHost, u"selectedIssue=", query) < 0)
                return std::nullopt;
        }
        const std::optional<QStringView> other = IssueLinkForms::issueKey(LinkPath::from(afterHost));
        if (!other)
            return std::nullopt;
        key = other->toString().toUpper();
    }
    if (SiteHost::containsWhitespace(trimmed))
        return std::nullopt;

    const std::optional<QString> commentId = commentIdIn(trimmed);
    QString url = site.origin + QStringLiteral("/browse/") + key;
    if (commentId)
        url += QStringLiteral("?focusedCommentId=") + *commentId;
    return JiraRef{key, url, commentId};
}

std::optional<JiraRef> JiraClient::extractRef(const QString& candidate, const QString& baseURL)
{
    const std::optional<SiteHost::Site> site = SiteHost::parse(baseURL);
    if (!site)
        return std::nullopt;
    return extractRef(QStringView(candidate), *site);
}
