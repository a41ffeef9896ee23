// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/SiteHost.h"

#include <QUrl>

#include <algorithm>

namespace {
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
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
    const bool https = scheme == QStringLiteral("https");
    // A site typed with its scheme's default port is the site without it, as a browser reads both.
    const int defaultPort = https ? 443 : 80;
    QUrl origin = parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (parsed.port() == defaultPort)
        origin.setPort(-1);
    const QString port =
        parsed.port() >= 0 && parsed.port() != defaultPort ? QString::number(parsed.port()) : QString();
    const std::optional<QString> host = effectiveHost(origin.host(QUrl::FullyEncoded));
    if (!host)
        return std::nullopt;
    return Site{*host, port, origin.toString(QUrl::FullyEncoded)};
}

std::optional<QString> SiteHost::effectivePort(QStringView port, bool https)
{
    if (port.isEmpty())
        return QString();
    quint32 value = 0;
    for (const QChar c : port) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 65535)
            return std::nullopt;
    }
    if (value == (https ? 443u : 80u))
        return QString();
    return QString::number(value);
}

std::optional<QString> SiteHost::effectiveHost(QStringView host)
{
    if (host.isEmpty())
        return std::nullopt;
    const bool plain = isAscii(host) && !host.contains(u'%');
    if (plain) {
        QString lower = host.toString();
        for (QChar& c : lower) {
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + (u'a' - u'A'));
        }
        return lower;
    }
    // A browser decodes the escapes, then maps the name the international way (full-width letters, case);
    // what does not decode to UTF-8 or map to a name is no host.
    const QByteArray decoded = QByteArray::fromPercentEncoding(host.toUtf8());
    const QString text = QString::fromUtf8(decoded);
    if (text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    const QByteArray ace = QUrl::toAce(text);
    if (ace.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(ace).toLower();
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
