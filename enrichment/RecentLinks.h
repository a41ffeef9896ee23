// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PasteFormat.h"
#include "enrichment/Clipboard.h"

#include <QList>
#include <QObject>
#include <QString>

// The links Orvalin wrote lately, newest first, so that the same link can go into the next chat without a
// fetch. Kept in memory only: titles of tickets and pages do not belong in a file nobody asked for.
class RecentLinks final : public QObject {
    Q_OBJECT
public:
    /// How many links are kept.
    static constexpr qsizetype capacity = 10;
    /// The most characters a label shows, the ellipsis included.
    static constexpr qsizetype labelLength = 60;

    /// What was written: one link, or a list, in its format.
    struct Entry {
        QList<Clipboard::ListItem> items;
        PasteFormat format = PasteFormat::richLink;

        /// The rendered text, on one line, shortened to labelLength characters.
        QString label() const;

        bool operator==(const Entry&) const = default;
    };

    explicit RecentLinks(QObject* parent = nullptr);

    /// Puts what was just written first; the same link written again moves up instead of standing twice.
    void record(const Entry& entry);
    void clear();
    const QList<Entry>& entries() const { return m_entries; }

    /// The text shortened to at most length characters as the user sees them, ending in "…" when cut.
    static QString elided(const QString& text, qsizetype length = labelLength);

Q_SIGNALS:
    void changed();

private:
    QList<Entry> m_entries;
};
