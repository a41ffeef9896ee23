// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/SiteLink.h"

#include "atlassian/SiteHost.h"

#include <algorithm>

namespace {
bool isTabOrNewline(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r';
}

char16_t lowerAscii(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u;
}

bool startsWithLower(QStringView text, QStringView lower)
{
    if (text.size() < lower.size())
        return false;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        if (lowerAscii(text.at(i)) != lower.at(i).unicode())
            return false;
    }
    return true;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Whether the text holds an escape that a server reads as an unreserved character (a letter, a digit or
// one of "-._~"): "%31" is "1" to the site but not to the text, so the link could name two things.
bool holdsEscapedUnreserved(QStringView text)
{
    for (qsizetype at = text.indexOf(u'%'); at >= 0 && at + 2 < text.size(); at = text.indexOf(u'%', at + 1)) {
        const int high = hexValue(text.at(at + 1));
        const int low = hexValue(text.at(at + 2));
        if (high < 0 || low < 0)
            continue;
        const int byte = high * 16 + low;
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~')
            return true;
    }
    return false;
}

struct Start {
    /// The text without tab and line breaks, trimmed, when it held any; null when the candidate is the text.
    QString withoutBreaks;
    /// Where the path (or query, or fragment) begins, after the host and port.
    qsizetype pathStart = 0;
};

std::optional<Start> readStart(QStringView candidate, const SiteHost::Site& site)
{
    const QStringView trimmed = SiteHost::trimmed(candidate);
    // Whitespace other than tab and line breaks ends a link: text with words in it is no link.
    // Most candidates hold none, and detection asks this of every link on a copied page: no copy then.
    Start out;
    if (std::any_of(trimmed.begin(), trimmed.end(), isTabOrNewline)) {
        out.withoutBreaks.reserve(trimmed.size());
        for (const QChar c : trimmed) {
            if (!isTabOrNewline(c))
                out.withoutBreaks.append(c);
        }
    }
    const QStringView text = out.withoutBreaks.isNull() ? trimmed : QStringView(out.withoutBreaks);
    bool https = false;
    qsizetype at = 0;
    if (startsWithLower(text, u"https:")) {
        https = true;
        at = 6;
    } else if (startsWithLower(text, u"http:")) {
        at = 5;
    } else {
        return std::nullopt;
    }
    while (at < text.size() && (text.at(at) == u'/' || text.at(at) == u'\\'))
        ++at;
    qsizetype end = at;
    while (end < text.size() && text.at(end) != u'/' && text.at(end) != u'\\' && text.at(end) != u'?' &&
           text.at(end) != u'#')
        ++end;
    const QStringView authority = text.sliced(at, end - at);
    // User information sends the browser to the host after it, or asks for a password: no link of ours.
    if (authority.contains(u'@'))
        return std::nullopt;
    QStringView host = authority;
    QStringView port;
    const qsizetype bracket = authority.lastIndexOf(u']');
    const qsizetype colon = authority.lastIndexOf(u':');
    if (colon >= 0 && colon > bracket) {
        host = authority.first(colon);
        port = authority.sliced(colon + 1);
    }
    const std::optional<QString> effectivePort = SiteHost::effectivePort(port, https);
    if (!effectivePort || *effectivePort != site.port)
        return std::nullopt;
    // A plain ASCII host is compared without case and without a copy: most links of a page are of other hosts.
    const bool plain = std::all_of(host.begin(), host.end(), [](QChar c) { return c.unicode() < 0x80 && c != u'%'; });
    if (plain) {
        if (host.size() != site.host.size())
            return std::nullopt;
        for (qsizetype i = 0; i < host.size(); ++i) {
            if (lowerAscii(host.at(i)) != site.host.at(i).unicode())
                return std::nullopt;
        }
    } else if (const std::optional<QString> effectiveHost = SiteHost::effectiveHost(host);
               !effectiveHost || *effectiveHost != site.host) {
        return std::nullopt;
    }
    out.pathStart = end;
    return out;
}
} // namespace

bool SiteLink::isOnSite(QStringView text, const SiteHost::Site& site)
{
    return readStart(text, site).has_value();
}

std::optional<SiteLink::Link> SiteLink::read(QStringView candidate, const SiteHost::Site& site)
{
    const std::optional<Start> start = readStart(candidate, site);
    if (!start)
        return std::nullopt;
    const QStringView text =
        start->withoutBreaks.isNull() ? SiteHost::trimmed(candidate) : QStringView(start->withoutBreaks);
    if (SiteHost::containsWhitespace(text))
        return std::nullopt;
    const QStringView rest = text.sliced(start->pathStart);
    qsizetype pathEnd = 0;
    while (pathEnd < rest.size() && rest.at(pathEnd) != u'?' && rest.at(pathEnd) != u'#')
        ++pathEnd;
    Link link;
    const qsizetype hash = rest.indexOf(u'#', pathEnd);
    if (pathEnd < rest.size() && rest.at(pathEnd) == u'?')
        link.query = rest.sliced(pathEnd + 1, (hash < 0 ? rest.size() : hash) - pathEnd - 1).toString();
    if (hash >= 0)
        link.fragment = rest.sliced(hash + 1).toString();
    const QStringView path = rest.first(pathEnd);
    qsizetype segmentStart = path.isEmpty() ? 0 : 1;
    for (qsizetype i = segmentStart; i <= path.size(); ++i) {
        if (i < path.size() && path.at(i) != u'/' && path.at(i) != u'\\')
            continue;
        const QStringView segment = path.sliced(segmentStart, i - segmentStart);
        if (isDotSegment(segment) || holdsEscapedUnreserved(segment))
            return std::nullopt;
        link.segments.append(segment.toString());
        segmentStart = i + 1;
    }
    return link;
}

std::optional<QStringView> SiteLink::parameter(QStringView parameters, QStringView name)
{
    qsizetype start = 0;
    while (start <= parameters.size()) {
        qsizetype end = parameters.indexOf(u'&', start);
        if (end < 0)
            end = parameters.size();
        const QStringView one = parameters.sliced(start, end - start);
        if (one.size() > name.size() && one.startsWith(name) && one.at(name.size()) == u'=')
            return one.sliced(name.size() + 1);
        start = end + 1;
    }
    return std::nullopt;
}

bool SiteLink::isDotSegment(QStringView segment)
{
    if (segment.size() > 6)
        return false;
    QString lower;
    for (const QChar c : segment)
        lower.append(QChar(lowerAscii(c)));
    return lower == u"." || lower == u"%2e" || lower == u".." || lower == u".%2e" || lower == u"%2e." ||
           lower == u"%2e%2e";
}
