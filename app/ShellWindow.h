// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A top-level window of Orvalin (Preferences or the activity log). It has no menu bar: Ctrl+W closes it and
// Ctrl+Q quits, and the text fields bring their own edit keys and context menus. Closing only hides it, so its
// content and position survive until it is opened again.
class ShellWindow final : public QWidget {
    Q_OBJECT
public:
    ShellWindow(QWidget* content, bool resizable);

    QWidget* content() const { return m_content; }

    /// Gives Orvalin's windows and alerts their icon, the first time one opens: reading the artwork loads Qt's
    /// image plugins, which the tray icon alone never needs, so it is not done at start.
    static void useApplicationIcon();

Q_SIGNALS:
    /// The user closed the window (it is hidden, not deleted).
    void closed();
    /// The user pressed Ctrl+Q in the window.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* m_content;
};
