// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

// The frame around the template editor: a multi-line editor has no one-line field frame of its own, and its
// height is the editor's (what the growth and drag rules decide) plus this frame's margins. The window
// style draws the frame; this only tells the style when the editor inside has focus.
class BorderedField final : public QFrame {
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 7;

    /// Wraps control, which becomes this widget's child and its focus proxy.
    explicit BorderedField(QWidget* control, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_control;
};
