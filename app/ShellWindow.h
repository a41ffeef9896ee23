// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QMenuBar;

// A top-level window of Orvalin (Preferences or the activity log): the content plus the application menu bar.
// Closing only hides it, so its content and position survive until it is opened again.
class ShellWindow final : public QWidget {
    Q_OBJECT
public:
    ShellWindow(QWidget* content, QMenuBar* menuBar, bool resizable);

    QWidget* content() const { return m_content; }

    /// Gives Orvalin's windows and alerts their icon, the first time one opens: reading the artwork loads Qt's
    /// image plugins, which the tray icon alone never needs, so it is not done at start.
    static void useApplicationIcon();

Q_SIGNALS:
    /// The user closed the window (it is hidden, not deleted).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* m_content;
};
