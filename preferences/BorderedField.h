// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Gives a text field or editor the window's own frame instead of the style's: the control's frame and
// background are switched off and this wrapper draws a rounded text-background panel with a faint border
// around it. The wrapped control keeps its object name; tests reach it directly.
class BorderedField final : public QWidget {
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 7;
    static constexpr qreal cornerRadius = 7;

    /// Wraps control (a QLineEdit, QPlainTextEdit or QTextEdit), which becomes this widget's child.
    explicit BorderedField(QWidget* control, QWidget* parent = nullptr);

    QWidget* control() const { return m_control; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_control;
};
