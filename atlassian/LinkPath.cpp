// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/LinkPath.h"

#include <algorithm>

LinkPath LinkPath::from(QStringView afterHost)
{
    LinkPath out;
    qsizetype pathEnd = 0;
    while (pathEnd < afterHost.size() && afterHost.at(pathEnd) != u'?' && afterHost.at(pathEnd) != u'#')
        ++pathEnd;
    if (pathEnd < afterHost.size() && afterHost.at(pathEnd) == u'?') {
        const qsizetype hash = afterHost.indexOf(u'#', pathEnd + 1);
        out.query = afterHost.sliced(pathEnd + 1, (hash < 0 ? afterHost.size() : hash) - pathEnd - 1);
    }
    const QStringView path = afterHost.first(pathEnd);
    if (path.isEmpty() || path.front() != u'/')
        return out;
    qsizetype start = 1;
    while (true) {
        const qsizetype slash = path.indexOf(u'/', start);
        if (slash < 0) {
            out.segments.append(path.sliced(start));
            break;
        }
        out.segments.append(path.sliced(start, slash - start));
        start = slash + 1;
    }
    return out;
}

std::optional<QStringView> LinkPath::queryValue(QStringView name) const
{
    qsizetype start = 0;
    while (start <= query.size()) {
        qsizetype end = query.indexOf(u'&', start);
        if (end < 0)
            end = query.size();
        const QStringView parameter = query.sliced(start, end - start);
        if (parameter.size() > name.size() && parameter.startsWith(name) && parameter.at(name.size()) == u'=')
            return parameter.sliced(name.size() + 1);
        start = end + 1;
    }
    return std::nullopt;
}

bool LinkPath::startsWith(std::initializer_list<QStringView> prefix) const
{
    if (segments.size() < static_cast<qsizetype>(prefix.size()))
        return false;
    return std::equal(prefix.begin(), prefix.end(), segments.begin());
}

QList<QStringView> LinkPath::withoutTrailingSlash() const
{
    QList<QStringView> out = segments;
    if (out.size() > 1 && out.back().isEmpty())
        out.removeLast();
    return out;
}
