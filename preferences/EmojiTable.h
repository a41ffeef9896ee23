// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUuid>
#include <QWidget>

class EmojiPicker;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class Settings;

// The issue-type → emoji table of the Jira tab, plus the comment emoji. Rows are keyed by the mapping's id,
// so edits to one row never disturb the caret in another and rows are rebuilt only when rows come or go.
class EmojiTable final : public QWidget {
    Q_OBJECT
public:
    explicit EmojiTable(Settings& settings, QWidget* parent = nullptr);

    /// Moves the keyboard focus to a row's emoji field (or the comment emoji field for a null id), then
    /// opens the emoji picker for it under the row's emoji button.
    EmojiPicker* openEmojiPicker(const QUuid& id);

private:
    struct Row {
        QUuid id;
        QWidget* widget = nullptr;
        QLineEdit* type = nullptr;
        QLineEdit* emoji = nullptr;
        QToolButton* picker = nullptr;
    };

    void syncFromSettings();
    void rebuildRows();
    Row makeRow(const QUuid& id);
    void editRow(const QUuid& id, const QString& type, const QString& emoji);

    Settings& m_settings;
    QLineEdit* m_commentEmoji = nullptr;
    QToolButton* m_commentPicker = nullptr;
    QToolButton* m_addButton = nullptr;
    QToolButton* m_resetButton = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<Row> m_rows;
};
