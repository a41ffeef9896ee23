// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/AtlassianEndpoints.h"

#include "platform/SecretMemory.h"

#include <QTextBoundaryFinder>

namespace {
// A piece inserted into a path must stay one segment: unreserved ASCII only, and never "." or "..".
bool isPlainSegment(const QString& segment)
{
    if (segment.isEmpty() || segment == QStringLiteral(".") || segment == QStringLiteral(".."))
        return false;
    for (const QChar c : segment) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'-' || u == u'_' || u == u'.' || u == u'~';
        if (!plain)
            return false;
    }
    return true;
}

std::optional<QUrl> parse(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString gatewayBase(const QString& gateway)
{
    QString base = gateway;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

std::optional<QUrl> onGateway(const QString& gateway, const QString& product, const QString& cloudId,
                              const QString& rest)
{
    if (!isPlainSegment(cloudId))
        return std::nullopt;
    return parse(gatewayBase(gateway) + QStringLiteral("/ex/") + product + QLatin1Char('/') + cloudId + rest);
}
} // namespace

std::optional<QUrl> AtlassianEndpoints::tenantInfo(const QString& site)
{
    return parse(site + QStringLiteral("/_edge/tenant_info"));
}

std::optional<QUrl> AtlassianEndpoints::jiraIssue(const QString& gateway, const QString& cloudId, const QString& key)
{
    if (!isPlainSegment(key))
        return std::nullopt;
    return onGateway(gateway, QStringLiteral("jira"), cloudId,
                     QStringLiteral("/rest/api/3/issue/") + key + QStringLiteral("?fields=summary,issuetype,status"));
}

std::optional<QUrl> AtlassianEndpoints::jiraComment(const QString& gateway, const QString& cloudId, const QString& key,
                                                    const QString& commentId)
{
    if (!isPlainSegment(key) || !isPlainSegment(commentId))
        return std::nullopt;
    return onGateway(gateway, QStringLiteral("jira"), cloudId,
                     QStringLiteral("/rest/api/3/issue/") + key + QStringLiteral("/comment/") + commentId);
}

std::optional<QUrl> AtlassianEndpoints::confluencePage(const QString& gateway, const QString& cloudId,
                                                       const QString& pageId)
{
    if (!isPlainSegment(pageId))
        return std::nullopt;
    return onGateway(gateway, QStringLiteral("confluence"), cloudId, QStringLiteral("/wiki/api/v2/pages/") + pageId);
}

std::optional<QUrl> AtlassianEndpoints::confluenceBlogPost(const QString& gateway, const QString& cloudId,
                                                           const QString& blogPostId)
{
    if (!isPlainSegment(blogPostId))
        return std::nullopt;
    return onGateway(gateway, QStringLiteral("confluence"), cloudId,
                     QStringLiteral("/wiki/api/v2/blogposts/") + blogPostId);
}

std::optional<QUrl> AtlassianEndpoints::confluenceSpace(const QString& gateway, const QString& cloudId,
                                                        const QString& spaceId)
{
    if (!isPlainSegment(spaceId))
        return std::nullopt;
    return onGateway(gateway, QStringLiteral("confluence"), cloudId, QStringLiteral("/wiki/api/v2/spaces/") + spaceId);
}

std::optional<QUrl> AtlassianEndpoints::confluenceProbe(const QString& gateway, const QString& cloudId,
                                                        const QString& collection)
{
    if (!isPlainSegment(collection))
        return std::nullopt;
    return onGateway(gateway, QStringLiteral("confluence"), cloudId,
                     QStringLiteral("/wiki/api/v2/") + collection + QStringLiteral("?limit=1"));
}

HttpRequest AtlassianEndpoints::request(const QUrl& url, std::optional<QString> authorization, int timeoutMs)
{
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    if (authorization) {
        // The header's bytes are the one copy handed to the HTTP client, which wipes them once the answer is in.
        QByteArray value = authorization->toUtf8();
        SecretMemory::excludeFromDumps(value);
        request.headers.append({QByteArrayLiteral("Authorization"), value});
        SecretMemory::wipe(*authorization);
    }
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    return request;
}

qsizetype AtlassianEndpoints::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}
