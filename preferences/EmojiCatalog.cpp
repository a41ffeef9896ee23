// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/EmojiCatalog.h"

#include <QFile>
#include <QStringList>

namespace EmojiCatalog {

namespace {
// One line per emoji in the resource table: its code points in hexadecimal, a tab, its name.
QList<Entry> load()
{
    QList<Entry> table;
    QFile file(QStringLiteral(":/preferences/data/emoji.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')) || fields.size() != 2)
            continue;
        QString emoji;
        for (const QString& codePoint : fields.at(0).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const char32_t value = codePoint.toUInt(nullptr, 16);
            emoji += QString::fromUcs4(&value, 1);
        }
        table.append(Entry{emoji, fields.at(1)});
    }
    return table;
}
} // namespace

const QList<Entry>& entries()
{
    static const QList<Entry> table = load();
    return table;
}

QList<Entry> matching(const QString& query)
{
    const QStringList words = query.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<Entry> found;
    for (const Entry& entry : entries()) {
        bool all = true;
        for (const QString& word : words)
            all = all && entry.name.contains(word);
        if (all)
            found.append(entry);
    }
    return found;
}

} // namespace EmojiCatalog
