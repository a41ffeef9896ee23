// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUuid>
#include <QWidget>

class LogStore;
class Pasteboard;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

// The activity log window's content: the live list of log lines with a count, "Copy All" for problem
// reports and "Clear". It only observes the store; the log itself lives in LogStore.
class LogView final : public QWidget {
    Q_OBJECT
public:
    /// How long "Copy All" reads "Copied ✓" after a press.
    static constexpr int copiedResetMs = 1400;
    /// The smallest the log's frame gets.
    static constexpr int minimumWidth = 680;
    static constexpr int minimumHeight = 460;

    LogView(LogStore& store, Pasteboard& pasteboard, QWidget* parent = nullptr);

    /// Puts the whole log on the clipboard as plain text and shows "Copied ✓" for a moment.
    void copyAll();
    bool copied() const { return m_copied; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildList();
    void setCopied(bool copied);
    void scrollToLastEntry();

    LogStore& m_store;
    Pasteboard& m_pasteboard;
    bool m_copied = false;
    QUuid m_lastEntryId;
    bool m_listStale = false;
    bool m_builtOnce = false;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_copyAllButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_emptyStateLabel = nullptr;
    QTextBrowser* m_list = nullptr;
};
