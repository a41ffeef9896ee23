// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

#include <optional>

// The part of a copied link after its host, taken apart without a URL parser: the link forms that name an
// issue or a page by where it sits in the path or by one query parameter are read from these pieces. All
// views point into the text they were made from.
struct LinkPath {
    /// The path segments between "/" characters; the first "/" starts the path, so a path of "/a/b/" has
    /// the segments "a", "b" and "".
    QList<QStringView> segments;
    /// Between "?" and "#" (or the end); empty when there is none.
    QStringView query;

    /// The text from the first "/" after the host: path, then optionally "?" query, then "#" fragment.
    static LinkPath from(QStringView afterHost);

    /// The value of the first query parameter with exactly this name, as written (no percent-decoding).
    std::optional<QStringView> queryValue(QStringView name) const;
    /// Whether the segments begin with these, compared exactly.
    bool startsWith(std::initializer_list<QStringView> prefix) const;
    /// The segments without one empty segment at the end (a trailing "/").
    QList<QStringView> withoutTrailingSlash() const;
};
