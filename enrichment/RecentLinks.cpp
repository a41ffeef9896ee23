// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/RecentLinks.h"

#include "enrichment/StyleMarkers.h"

#include <QTextBoundaryFinder>

QString RecentLinks::Entry::label() const
{
    QStringList texts;
    for (const Clipboard::ListItem& item : items)
        texts.append(item.displayText ? Enrichment::stripStyleMarkers(*item.displayText) : item.url);
    // A menu item is one line.
    QString text = texts.join(QStringLiteral(", "));
    for (QChar& c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            c = u' ';
    }
    return elided(text.simplified());
}

RecentLinks::RecentLinks(QObject* parent) : QObject(parent) {}

void RecentLinks::record(const Entry& entry)
{
    m_entries.removeAll(entry);
    m_entries.prepend(entry);
    while (m_entries.size() > capacity)
        m_entries.removeLast();
    Q_EMIT changed();
}

void RecentLinks::clear()
{
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    Q_EMIT changed();
}

QString RecentLinks::elided(const QString& text, qsizetype length)
{
    // Cut between characters as the user sees them, so that no emoji or accented letter is split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    QList<qsizetype> ends;
    while (finder.toNextBoundary() > 0) {
        ends.append(finder.position());
        if (ends.size() > length)
            break;
    }
    if (ends.size() <= length)
        return text;
    return text.left(ends.at(length - 2)) + QStringLiteral("\u2026");
}
