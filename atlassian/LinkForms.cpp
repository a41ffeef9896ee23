// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/LinkForms.h"

#include "atlassian/ShortLink.h"
#include "atlassian/SiteHost.h"
#include "atlassian/SiteLink.h"

#include <QList>

namespace {
// The longest project part of a key, and the longest space key Confluence gives out.
constexpr qsizetype maxProjectKeyLength = 32;
constexpr qsizetype maxSpaceKeyLength = 255;
// A title slug is a few words; a longer one is no title, and the link works without it.
constexpr qsizetype maxSlugLength = 1024;

enum class Part {
    /// A segment of exactly this text.
    word,
    /// The issue key.
    key,
    /// Any segment but an empty one (a project's key or name).
    project,
    /// A number (a service-desk portal).
    number,
    /// Any segments (a service-desk queue), then the issue key as the last one.
    queueThenKey,
    /// The space key.
    space,
    /// The page or blog-post id.
    id,
    /// Number segments (a blog post's date), the last of which is the id.
    datedId,
    /// A short link's code, which is the id.
    shortCode,
    /// The title after the id, when there is one.
    slug,
    /// Any further segments, which name nothing.
    rest,
};

struct Step {
    Part part;
    QStringView word = {};
};

enum class Names { issue, page, blogPost };

struct Form {
    Names names;
    QList<Step> path;
    /// The query parameter that carries the key or id instead of the path, when the form has one.
    QStringView parameter = {};
};

// The forms, in the order they are tried.
const QList<Form>& forms()
{
    static const QList<Form> table{
        // /browse/KEY, possibly with more path after it.
        {Names::issue, {{Part::word, u"browse"}, {Part::key}, {Part::rest}}},
        // The project issue views of Jira Software (team- and company-managed) and Work Management.
        {Names::issue,
         {{Part::word, u"jira"},
          {Part::word, u"software"},
          {Part::word, u"projects"},
          {Part::project},
          {Part::word, u"issues"},
          {Part::key}}},
        {Names::issue,
         {{Part::word, u"jira"},
          {Part::word, u"software"},
          {Part::word, u"c"},
          {Part::word, u"projects"},
          {Part::project},
          {Part::word, u"issues"},
          {Part::key}}},
        {Names::issue,
         {{Part::word, u"jira"},
          {Part::word, u"core"},
          {Part::word, u"projects"},
          {Part::project},
          {Part::word, u"issues"},
          {Part::key}}},
        // A service-desk queue with the request open.
        {Names::issue,
         {{Part::word, u"jira"},
          {Part::word, u"servicedesk"},
          {Part::word, u"projects"},
          {Part::project},
          {Part::word, u"queues"},
          {Part::queueThenKey}}},
        // A customer-portal request.
        {Names::issue,
         {{Part::word, u"servicedesk"},
          {Part::word, u"customer"},
          {Part::word, u"portal"},
          {Part::number},
          {Part::key}}},
        // A page, a blog post (dated or not) and the editor.
        {Names::page,
         {{Part::word, u"wiki"},
          {Part::word, u"spaces"},
          {Part::space},
          {Part::word, u"pages"},
          {Part::id},
          {Part::slug}}},
        {Names::blogPost,
         {{Part::word, u"wiki"},
          {Part::word, u"spaces"},
          {Part::space},
          {Part::word, u"blog"},
          {Part::datedId},
          {Part::slug}}},
        {Names::page,
         {{Part::word, u"wiki"},
          {Part::word, u"spaces"},
          {Part::space},
          {Part::word, u"pages"},
          {Part::word, u"edit-v2"},
          {Part::id}}},
        // The old view action and the Share button's short link, which carry no space.
        {Names::page, {{Part::word, u"wiki"}, {Part::word, u"pages"}, {Part::word, u"viewpage.action"}}, u"pageId"},
        {Names::page, {{Part::word, u"wiki"}, {Part::word, u"x"}, {Part::shortCode}}},
        // Any page of the site with the issue open in its side panel (a board, a backlog, a search).
        {Names::issue, {{Part::rest}}, u"selectedIssue"},
    };
    return table;
}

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
    return !text.isEmpty() && text.size() <= JiraClient::maxIdDigits &&
           std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// The slug as a link holds it: what a path may hold as it stands, escapes kept, the rest escaped as a browser
// escapes it; nothing when it is no title.
std::optional<QString> writtenSlug(QStringView slug)
{
    if (slug.isEmpty() || slug.size() > maxSlugLength)
        return std::nullopt;
    static constexpr QStringView literal = u"-._~!$&'()*+,;=:@";
    QString out;
    const QByteArray bytes = slug.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const bool escape = c == '%' && i + 2 < bytes.size() &&
                            std::isxdigit(static_cast<unsigned char>(bytes.at(i + 1))) &&
                            std::isxdigit(static_cast<unsigned char>(bytes.at(i + 2)));
        if (alnum || escape || (c > 0 && literal.contains(QChar(static_cast<char16_t>(c)))))
            out.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(c))));
        else
            out.append(u'%' + QString::number(static_cast<unsigned char>(c), 16).toUpper().rightJustified(2, u'0'));
    }
    // The written slug is what a copy of the written link holds: it must stay within the length as well.
    if (out.size() > maxSlugLength)
        return std::nullopt;
    return out;
}

struct Match {
    QString key;
    QString id;
    QString space;
    /// The path from the space on, for a page or blog post written with its own path: "blog/2024/01/15/7".
    QStringList dated;
    std::optional<QString> slug;
};

// Whether the segments from at on match the form's steps from step on.
bool matchSteps(const QStringList& segments, qsizetype at, const QList<Step>& steps, qsizetype step, Match& match)
{
    if (step == steps.size())
        return at == segments.size() || (at + 1 == segments.size() && segments.at(at).isEmpty());
    const Step& s = steps.at(step);
    const auto next = [&](qsizetype consumed) { return matchSteps(segments, at + consumed, steps, step + 1, match); };
    const bool have = at < segments.size();
    const QString segment = have ? segments.at(at) : QString();
    switch (s.part) {
    case Part::word:
        return have && segment == s.word && next(1);
    case Part::key:
        if (!have || !LinkForms::isIssueKey(segment))
            return false;
        match.key = segment.toUpper();
        return next(1);
    case Part::project:
        return have && !segment.isEmpty() && next(1);
    case Part::number:
        return have && isNumber(segment) && next(1);
    case Part::queueThenKey: {
        qsizetype last = segments.size() - 1;
        if (last >= at && segments.at(last).isEmpty())
            --last;
        if (last < at || !LinkForms::isIssueKey(segments.at(last)))
            return false;
        for (qsizetype i = at; i < last; ++i) {
            if (segments.at(i).isEmpty())
                return false;
        }
        match.key = segments.at(last).toUpper();
        return matchSteps(segments, last + 1, steps, step + 1, match);
    }
    case Part::space:
        if (!have || !LinkForms::isSpaceKey(segment))
            return false;
        match.space = segment;
        return next(1);
    case Part::id:
        if (!have || !isNumber(segment))
            return false;
        match.id = segment;
        return next(1);
    case Part::datedId: {
        qsizetype end = at;
        while (end < segments.size() && isNumber(segments.at(end)))
            ++end;
        if (end == at)
            return false;
        match.dated = segments.mid(at, end - at);
        match.id = segments.at(end - 1);
        return matchSteps(segments, end, steps, step + 1, match);
    }
    case Part::shortCode: {
        // Base64 padding is no part of a code the Share button gives; a code with it may not be the same page.
        if (!have || segment.contains(u'='))
            return false;
        const std::optional<quint64> id = ShortLink::pageId(segment);
        if (!id)
            return false;
        match.id = QString::number(*id);
        return next(1);
    }
    case Part::slug:
        if (have && !segment.isEmpty()) {
            match.slug = writtenSlug(segment);
            return next(1);
        }
        return next(0);
    case Part::rest:
        return matchSteps(segments, segments.size(), steps, step + 1, match);
    }
    return false;
}

// The comment a Jira link focuses: a query or fragment parameter named exactly so, in ASCII digits.
std::optional<QString> commentId(const SiteLink::Link& link)
{
    for (const QString& parameters : {link.query, link.fragment}) {
        const std::optional<QStringView> value = SiteLink::parameter(parameters, u"focusedCommentId");
        if (!value)
            continue;
        if (!isNumber(*value))
            return std::nullopt;
        return value->toString();
    }
    return std::nullopt;
}

std::optional<LinkForms::Recognised> recognised(const Form& form, const Match& match, const SiteLink::Link& link,
                                                const SiteHost::Site& site)
{
    if (form.names == Names::issue) {
        const std::optional<QString> comment = commentId(link);
        return JiraRef{match.key, LinkForms::issueURL(site.origin, match.key, comment), comment};
    }
    ConfluenceRef ref{match.id, match.space.toUpper(), form.names == Names::blogPost, QString()};
    if (match.space.isEmpty()) {
        ref.url = LinkForms::pageURL(site.origin, QString(), match.id);
        return ref;
    }
    QString path = site.origin + QStringLiteral("/wiki/spaces/") + match.space;
    path += form.names == Names::blogPost ? QStringLiteral("/blog/") + match.dated.join(u'/')
                                          : QStringLiteral("/pages/") + match.id;
    if (match.slug)
        path += u'/' + *match.slug;
    ref.url = path;
    return ref;
}
} // namespace

bool LinkForms::isIssueKey(QStringView text)
{
    qsizetype i = 0;
    if (text.isEmpty() || !isAsciiLetter(text.front()))
        return false;
    while (i < text.size() && (isAsciiLetter(text.at(i)) || isAsciiDigit(text.at(i))))
        ++i;
    if (i == text.size() || text.at(i) != u'-' || i > maxProjectKeyLength)
        return false;
    return isNumber(text.sliced(i + 1));
}

bool LinkForms::isSpaceKey(QStringView text)
{
    static constexpr QStringView others = u"~-_:.";
    if (text.isEmpty() || text.size() > maxSpaceKeyLength || SiteLink::isDotSegment(text))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || others.contains(c); });
}

QString LinkForms::issueURL(const QString& origin, const QString& key, const std::optional<QString>& commentId)
{
    QString url = origin + QStringLiteral("/browse/") + key;
    if (commentId)
        url += QStringLiteral("?focusedCommentId=") + *commentId;
    return url;
}

QString LinkForms::pageURL(const QString& origin, const QString& space, const QString& pageId, bool isBlog)
{
    if (!isSpaceKey(space))
        return origin + QStringLiteral("/wiki/pages/viewpage.action?pageId=") + pageId;
    return origin + QStringLiteral("/wiki/spaces/") + space +
           (isBlog ? QStringLiteral("/blog/") : QStringLiteral("/pages/")) + pageId;
}

std::optional<LinkForms::Recognised> LinkForms::recognise(QStringView candidate, const SiteHost::Site& site)
{
    const std::optional<SiteLink::Link> link = SiteLink::read(candidate, site);
    if (!link)
        return std::nullopt;
    for (const Form& form : forms()) {
        Match match;
        if (!matchSteps(link->segments, 0, form.path, 0, match))
            continue;
        if (!form.parameter.isEmpty()) {
            const std::optional<QStringView> value = SiteLink::parameter(link->query, form.parameter);
            if (!value)
                continue;
            if (form.names == Names::issue) {
                if (!isIssueKey(*value))
                    continue;
                match.key = value->toString().toUpper();
            } else {
                if (!isNumber(*value))
                    continue;
                match.id = value->toString();
            }
        }
        return recognised(form, match, *link, site);
    }
    return std::nullopt;
}
