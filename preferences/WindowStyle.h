// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QPalette;
class QWidget;

// Orvalin's one look for its windows: a style sheet built from the desktop's palette and font and laid over
// the desktop style, so buttons, fields, segments, switches and the sidebar are stock widgets (with their
// keyboard handling and accessibility) that still read as one window in light and dark. The sheet is built
// again when the palette or the font changes.
class WindowStyle final : public QObject {
    Q_OBJECT
public:
    /// Gives root (and everything inside it, pop-ups included) the style, and keeps it current.
    static void install(QWidget* root);

    /// The style sheet for a palette; controlHeight is the height shared by fields and buttons.
    static QString styleSheet(const QPalette& palette, int controlHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowStyle(QWidget* root);
    void apply();

    QWidget* m_root;
    QString m_applied;
};
