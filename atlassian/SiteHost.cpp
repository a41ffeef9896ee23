// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/SiteHost.h"

#include <QUrl>

#include <algorithm>

namespace {
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether the text with its ASCII letters lower-cased is lower.
bool equalsLowerAscii(QStringView text, QStringView lower)
{
    if (text.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != lower.at(i).unicode())
            return false;
    }
    return true;
}
} // namespace

QString SiteHost::strippedSite(const QString& baseURL)
{
    qsizetype begin = 0;
    qsizetype end = baseURL.size();
    while (begin < end && baseURL.at(begin) == u'/')
        ++begin;
    while (end > begin && baseURL.at(end - 1) == u'/')
        --end;
    return baseURL.mid(begin, end - begin);
}

std::optional<SiteHost::Site> SiteHost::parse(const QString& baseURL)
{
    const QUrl parsed(strippedSite(baseURL), QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return std::nullopt;
    const QString scheme = parsed.scheme();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        return std::nullopt;
    const QUrl origin =
        parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QString port = parsed.port() >= 0 ? u':' + QString::number(parsed.port()) : QString();
    return Site{parsed.host().toLower(), port, origin.toString(QUrl::FullyEncoded)};
}

std::optional<qsizetype> SiteHost::pathStart(QStringView text, const Site& site, SchemeCase schemeCase)
{
    const auto startsWith = [text, schemeCase](QStringView scheme) {
        if (schemeCase == SchemeCase::asWritten)
            return matchesAt(text, 0, scheme);
        return text.size() >= scheme.size() && equalsLowerAscii(text.first(scheme.size()), scheme);
    };
    qsizetype hostStart = 0;
    if (startsWith(u"https://"))
        hostStart = 8;
    else if (startsWith(u"http://"))
        hostStart = 7;
    else
        return std::nullopt;
    // By hand: the host is short, and Qt's vectorised search costs more to set up than reading it.
    qsizetype slash = hostStart;
    while (slash < text.size() && text.at(slash) != u'/')
        ++slash;
    if (slash == text.size())
        return std::nullopt;
    QStringView host = text.sliced(hostStart, slash - hostStart);
    if (!site.port.isEmpty()) {
        if (!host.endsWith(site.port))
            return std::nullopt;
        host.chop(site.port.size());
    }
    // Most links are ASCII, where comparing without case is lower-casing, by hand because this is asked of
    // every link on a page; the rest is lower-cased in full, which may change its length.
    if (equalsLowerAscii(host, site.host))
        return slash;
    if (isAscii(host) || host.toString().toLower() != site.host)
        return std::nullopt;
    return slash;
}

bool SiteHost::containsWhitespace(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

bool SiteHost::matchesAt(QStringView text, qsizetype at, QStringView needle)
{
    return text.size() - at >= needle.size() && std::equal(needle.begin(), needle.end(), text.begin() + at);
}

qsizetype SiteHost::indexOf(QStringView text, QStringView needle, qsizetype from)
{
    // Over a long text Qt's skipping search wins; over a link, looking for the first character by hand does.
    if (text.size() - from > 500 || needle.isEmpty())
        return text.indexOf(needle, from);
    const QChar first = needle.front();
    const QChar* const chars = text.data();
    for (qsizetype at = from; at + needle.size() <= text.size(); ++at) {
        if (chars[at] == first && matchesAt(text, at, needle))
            return at;
    }
    return -1;
}

QStringView SiteHost::trimmed(QStringView text)
{
    if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
        return text;
    return text.trimmed();
}
