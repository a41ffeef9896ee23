// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/IssueLinkForms.h"

#include "atlassian/LinkPath.h"

namespace {
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNumber(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// The key when the segments are the prefix, then one segment of any name (the project), then the word
// before the key, then the key as the last segment.
std::optional<QStringView> projectIssueView(const QList<QStringView>& segments,
                                            std::initializer_list<QStringView> prefix)
{
    const qsizetype n = static_cast<qsizetype>(prefix.size());
    if (segments.size() != n + 3 || !std::equal(prefix.begin(), prefix.end(), segments.begin()))
        return std::nullopt;
    if (segments.at(n).isEmpty() || segments.at(n + 1) != u"issues" || !IssueLinkForms::isIssueKey(segments.at(n + 2)))
        return std::nullopt;
    return segments.at(n + 2);
}
} // namespace

bool IssueLinkForms::isIssueKey(QStringView text)
{
    qsizetype i = 0;
    if (text.isEmpty() || !isAsciiLetter(text.front()))
        return false;
    while (i < text.size() && (isAsciiLetter(text.at(i)) || isAsciiDigit(text.at(i))))
        ++i;
    if (i == text.size() || text.at(i) != u'-')
        return false;
    return isNumber(text.sliced(i + 1));
}

std::optional<QStringView> IssueLinkForms::issueKey(const LinkPath& path)
{
    const QList<QStringView> segments = path.withoutTrailingSlash();
    // /jira/software/projects/P/issues/KEY, its company-managed twin under /c/, and Work Management's.
    for (const auto& prefix : {std::initializer_list<QStringView>{u"jira", u"software", u"projects"},
                               std::initializer_list<QStringView>{u"jira", u"software", u"c", u"projects"},
                               std::initializer_list<QStringView>{u"jira", u"core", u"projects"}}) {
        if (std::optional<QStringView> key = projectIssueView(segments, prefix))
            return key;
    }
    // /jira/servicedesk/projects/P/queues/<queue path>/KEY
    if (segments.size() >= 6 && path.startsWith({u"jira", u"servicedesk", u"projects"}) && !segments.at(3).isEmpty() &&
        segments.at(4) == u"queues" && isIssueKey(segments.back()))
        return segments.back();
    // /servicedesk/customer/portal/N/KEY
    if (segments.size() == 5 && path.startsWith({u"servicedesk", u"customer", u"portal"}) && isNumber(segments.at(3)) &&
        isIssueKey(segments.at(4)))
        return segments.at(4);
    // Any page of the site with the issue open in its side panel.
    if (const std::optional<QStringView> selected = path.queryValue(u"selectedIssue");
        selected && isIssueKey(*selected))
        return *selected;
    return std::nullopt;
}
