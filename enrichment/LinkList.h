// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enrichment/Detection.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <optional>

// A copied list of tickets or pages (from a planning document, a commit log, a chat) is enriched in one
// press. It is a list only when nothing but links and separators stands in the text: a sentence that
// happens to hold two links is still read the usual way, where the first link wins.
namespace Enrichment {
/// The most links one press enriches; the rest of a longer list is left out.
inline constexpr qsizetype maxListLinks = 25;

struct LinkList {
    /// The distinct links in the order copied, at most maxListLinks.
    QList<ListedLink> links;
    /// How many further distinct links were left out.
    qsizetype leftOut = 0;

    bool operator==(const LinkList&) const = default;
};

/// When the text has at least two pieces, separated by line breaks, spaces, commas or semicolons, and every
/// piece is a Jira or Confluence link of one of the sites: those links, each once. Otherwise nothing.
std::optional<LinkList> linkList(QStringView text, const QStringList& baseURLs);

/// The distinct Jira and Confluence links of the sites among the hrefs of copied HTML (a page's or a
/// document's selection, whose plain text holds only the labels), in document order, at most maxListLinks.
LinkList hrefLinkList(QStringView html, const QStringList& baseURLs);
/// How many distinct Jira and Confluence links of the sites the plain text holds: the whole text, or the
/// links found in it.
qsizetype linkCount(QStringView text, const QStringList& baseURLs);
} // namespace Enrichment
