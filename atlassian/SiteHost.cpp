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
