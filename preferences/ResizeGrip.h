// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <optional>

// The three-stripe handle in the lower right corner of the Jira template editor. It sits over its parent's
// corner (with a 4 px margin that also takes clicks) and reports vertical drags; the owner decides the height.
class ResizeGrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int gripSize = 13;
    static constexpr int margin = 4;
    /// A drag starts only after the pointer has moved this far, so a click is not a resize.
    static constexpr int dragThreshold = 10;

    explicit ResizeGrip(QWidget* parent);

Q_SIGNALS:
    /// The pointer has moved translation pixels down (negative: up) since the press.
    void dragChanged(int translation);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeInCorner();

    std::optional<qreal> m_pressY;
    bool m_dragging = false;
};
