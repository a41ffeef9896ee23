// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>

// Hand-written scanners for the two fixed patterns of candidate collection: a link, "http://" or "https://" in
// any case that is not glued to a word or another scheme before it, up to white space or one of "'<>)]; and
// an href attribute's value between matching quotes. Detection runs on the main thread over clipboards of many
// megabytes with hundreds of thousands of links; a regex engine pays a fixed cost per match that dominates there. These
// find exactly the same non-overlapping matches, in the same order, at the cost of a substring search.
// The slice forms let detection look at every match without allocating a string for each.
namespace LinkScanner {
/// Appends every match of the URL pattern (the whole match), as slices of text.
void appendURLs(QList<QStringView>& out, QStringView text);
/// Appends the attribute value of every match of the href pattern (capture group 1), as slices of text.
void appendHrefs(QList<QStringView>& out, QStringView text);
/// An href value as a browser reads it: character references decoded, tab and line breaks removed. Nothing
/// when it holds a reference this reader does not know, which a browser could read as another link.
std::optional<QString> hrefValue(QStringView raw);
/// Appends every match of the URL pattern (the whole match).
void appendURLs(QStringList& out, QStringView text);
/// Appends the attribute value of every match of the href pattern (capture group 1).
void appendHrefs(QStringList& out, QStringView text);
/// Whether needle stands in text at position at (0 <= at <= size). Compared inline, because the scans
/// ask this for every candidate character they find, and a library call would cost more than comparing.
inline bool matchesAt(QStringView text, qsizetype at, QStringView needle)
{
    return text.size() - at >= needle.size() && std::equal(needle.begin(), needle.end(), text.begin() + at);
}
} // namespace LinkScanner
