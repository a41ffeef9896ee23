// SPDX-License-Identifier: GPL-3.0-or-later
// What Orvalin makes of copied texts, one JSON object a line in and out, for comparing with a browser's URL
// parser. In: {"site": …, "plain": … or null, "html": … or null}. Out: what detection found ("kind" none,
// jira or confluence, with its key or id and the link written) and, under "again", the link written when
// that link itself is copied.
#include "enrichment/Detection.h"
#include "platform/fake/MemoryPasteboard.h"
#include "tests/support/SiteDetection.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <iostream>
#include <string>

namespace {
std::optional<Enrichment::DetectedRef> detect(const QJsonValue& plain, const QJsonValue& html, const QString& site)
{
    MemoryPasteboard pasteboard;
    PasteboardItem item;
    if (plain.isString())
        item.setData(plain.toString().toUtf8(), PasteboardType::string);
    if (html.isString())
        item.setData(html.toString().toUtf8(), PasteboardType::html);
    pasteboard.simulateExternalCopy({item});
    return detectOnSite(pasteboard, site, QString());
}

QJsonObject describe(const std::optional<Enrichment::DetectedRef>& ref)
{
    QJsonObject out;
    if (!ref) {
        out.insert(QStringLiteral("kind"), QStringLiteral("none"));
    } else if (const auto* jira = std::get_if<JiraRef>(&*ref)) {
        out.insert(QStringLiteral("kind"), QStringLiteral("jira"));
        out.insert(QStringLiteral("key"), jira->key);
        out.insert(QStringLiteral("comment"), jira->commentId ? QJsonValue(*jira->commentId) : QJsonValue());
        out.insert(QStringLiteral("url"), jira->url);
    } else if (const auto* page = std::get_if<ConfluenceRef>(&*ref)) {
        out.insert(QStringLiteral("kind"), QStringLiteral("confluence"));
        out.insert(QStringLiteral("id"), page->pageId);
        out.insert(QStringLiteral("space"), page->spaceKey);
        out.insert(QStringLiteral("blog"), page->isBlog);
        out.insert(QStringLiteral("url"), page->url);
    } else {
        out.insert(QStringLiteral("kind"), QStringLiteral("account"));
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QJsonObject in = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        const QString site = in.value(QStringLiteral("site")).toString();
        QJsonObject out = describe(detect(in.value(QStringLiteral("plain")), in.value(QStringLiteral("html")), site));
        const QString url = out.value(QStringLiteral("url")).toString();
        if (!url.isEmpty())
            out.insert(QStringLiteral("again"),
                       describe(detect(QJsonValue(url), QJsonValue(), site)).value(QStringLiteral("url")));
        std::cout << QJsonDocument(out).toJson(QJsonDocument::Compact).toStdString() << '\n';
    }
    return 0;
}
