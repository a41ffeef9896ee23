// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/SiteHost.h"

#include <QUrl>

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

std::optional<QString> SiteHost::hostOf(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid())
        return std::nullopt;
    const QString host = parsed.host();
    if (host.isEmpty())
        return std::nullopt;
    return host.toLower();
}

bool SiteHost::containsWhitespace(const QString& text)
{
    for (const QChar c : text) {
        if (c.isSpace())
            return true;
    }
    return false;
}

std::optional<SiteHost::Origin> SiteHost::originOf(const QString& baseURL)
{
    const QUrl parsed(strippedSite(baseURL), QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return std::nullopt;
    const QString scheme = parsed.scheme();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        return std::nullopt;
    const QUrl origin =
        parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return Origin{parsed.host().toLower(), origin.toString(QUrl::FullyEncoded)};
}

std::optional<qsizetype> SiteHost::pathAfterHost(QStringView text, const QString& host)
{
    qsizetype hostStart = 0;
    if (text.startsWith(u"https://", Qt::CaseInsensitive))
        hostStart = 8;
    else if (text.startsWith(u"http://", Qt::CaseInsensitive))
        hostStart = 7;
    else
        return std::nullopt;
    const qsizetype slash = text.indexOf(u'/', hostStart);
    if (slash < 0 || text.sliced(hostStart, slash - hostStart).toString().toLower() != host)
        return std::nullopt;
    return slash;
}
