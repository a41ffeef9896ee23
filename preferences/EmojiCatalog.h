// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The emoji the picker offers: a compact table of common ones with their character names (lower case, as
// the Unicode names read), enough for issue types and comment marks without a character database.
namespace EmojiCatalog {
struct Entry {
    QString emoji;
    QString name;
};
/// Every entry, in the order the picker shows them.
const QList<Entry>& entries();
/// The entries whose name contains every word of query (case-insensitive); all of them for a blank query.
QList<Entry> matching(const QString& query);
} // namespace EmojiCatalog
