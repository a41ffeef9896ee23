// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

// A row of mutually exclusive segments in one rounded track, the selected one raised; used for the
// paste-format pickers. Arrow keys move the selection when it has focus.
class SegmentedControl final : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& segments, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(m_segments.size()); }
    QString segmentText(int index) const { return m_segments.value(index); }
    int currentIndex() const { return m_current; }
    /// Selects a segment without sending activated().
    void setCurrentIndex(int index);
    /// Where a segment is drawn, in widget coordinates.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    /// The user picked a segment (click or arrow key).
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int segmentWidth() const;
    void activate(int index);

    QStringList m_segments;
    int m_current = 0;
};
