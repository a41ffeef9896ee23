// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QStringView>

// Hand-written scanners for the two fixed patterns of candidate collection, "https?://[^\s"'<>)\]]+" and
// "href=["']([^"']+)["']". Detection runs on the main thread over clipboards of many megabytes with
// hundreds of thousands of links; a regex engine pays a fixed cost per match that dominates there. These
// find exactly the same non-overlapping matches, in the same order, at the cost of a substring search.
namespace LinkScanner {
/// Appends every match of the URL pattern (the whole match).
void appendURLs(QStringList& out, QStringView text);
/// Appends the attribute value of every match of the href pattern (capture group 1).
void appendHrefs(QStringList& out, QStringView text);
} // namespace LinkScanner
