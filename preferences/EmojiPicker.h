// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class QLineEdit;
class QListWidget;

// Orvalin's own emoji picker, opened from the emoji buttons of the Jira tab: a search field over a grid of
// emoji found by character name. The chosen emoji is typed into the target field at its caret. Linux has no
// desktop-wide character palette that types into the focused field (the pickers that exist hand the emoji
// over through the clipboard, the very clipboard Orvalin guards), so this one never touches the clipboard.
class EmojiPicker final : public QFrame {
    Q_OBJECT
public:
    static constexpr int columns = 8;
    static constexpr int cellSize = 36;

    // The emoji offered: a compact table of common ones with their character names (lower case, as the
    // Unicode names read), enough for issue types and comment marks without a character database.
    struct Entry {
        QString emoji;
        QString name;
    };
    /// Every entry, in the order the picker shows them.
    static const QList<Entry>& entries();
    /// The entries whose name contains every word of query (case-insensitive); all of them for a blank query.
    static QList<Entry> matching(const QString& query);

    /// A picker for target; it deletes itself when closed.
    explicit EmojiPicker(QLineEdit* target, QWidget* parent);

    /// Opens under anchor (in anchor's coordinates, global when anchor is null) with the search field focused.
    void popUp(const QPoint& globalPos);

    QLineEdit* searchField() const { return m_search; }
    QListWidget* grid() const { return m_grid; }

    /// Types emoji into the target at its caret and closes the picker.
    void choose(const QString& emoji);

Q_SIGNALS:
    /// An emoji went into the target field.
    void chosen(const QString& emoji);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filter(const QString& query);

    QPointer<QLineEdit> m_target;
    QLineEdit* m_search;
    QListWidget* m_grid;
};
