// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/SegmentedControl.h"

#include "preferences/FieldStyles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int trackPadding = 2;
constexpr int textPadding = 14;
constexpr qreal trackRadius = 7;

QColor blend(const QColor& a, const QColor& b, qreal k)
{
    return QColor::fromRgbF(a.redF() * (1 - k) + b.redF() * k, a.greenF() * (1 - k) + b.greenF() * k,
                            a.blueF() * (1 - k) + b.blueF() * k);
}
} // namespace

SegmentedControl::SegmentedControl(const QStringList& segments, QWidget* parent) : QWidget(parent), m_segments(segments)
{
    setFont(FieldStyles::uiFont(FieldStyles::captionPixelSize));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    update();
}

int SegmentedControl::segmentWidth() const
{
    // Equal widths, like the desktop's own segmented pickers.
    const QFontMetrics metrics(FieldStyles::uiFont(FieldStyles::captionPixelSize, QFont::Medium));
    int widest = 0;
    for (const QString& text : m_segments)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + 2 * textPadding;
}

QSize SegmentedControl::sizeHint() const
{
    return {count() * segmentWidth() + 2 * trackPadding, FieldStyles::controlHeight};
}

QRect SegmentedControl::segmentRect(int index) const
{
    const int w = segmentWidth();
    return {trackPadding + index * w, trackPadding, w, height() - 2 * trackPadding};
}

void SegmentedControl::activate(int index)
{
    if (index < 0 || index >= count())
        return;
    const bool changed = index != m_current;
    m_current = index;
    update();
    if (changed)
        Q_EMIT activated(index);
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    for (int i = 0; i < count(); ++i) {
        if (segmentRect(i).contains(event->position().toPoint())) {
            activate(i);
            return;
        }
    }
}

void SegmentedControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left)
        activate(m_current - 1);
    else if (event->key() == Qt::Key_Right)
        activate(m_current + 1);
    else
        QWidget::keyPressEvent(event);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor window = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    const bool dark = window.lightnessF() < 0.5;

    QPainterPath track;
    track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), trackRadius, trackRadius);
    painter.fillPath(track, blend(window, text, dark ? 0.10 : 0.075));
    if (hasFocus()) {
        QColor ring = FieldStyles::accentColor(palette());
        ring.setAlphaF(0.7);
        painter.setPen(QPen(ring, 1.5));
        painter.drawPath(track);
    }

    // Hairlines between unselected neighbours.
    QColor divider = text;
    divider.setAlphaF(0.16);
    for (int i = 1; i < count(); ++i) {
        if (i == m_current || i - 1 == m_current)
            continue;
        const QRect r = segmentRect(i);
        painter.fillRect(QRectF(r.left() - 0.5, r.top() + 6, 1, r.height() - 12), divider);
    }

    const QRectF selected = QRectF(segmentRect(m_current)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath knob;
    knob.addRoundedRect(selected, trackRadius - 2, trackRadius - 2);
    painter.fillPath(knob.translated(0, 0.6), QColor(0, 0, 0, dark ? 60 : 28));
    painter.fillPath(knob, dark ? blend(window, text, 0.28) : QColor(Qt::white));

    for (int i = 0; i < count(); ++i) {
        painter.setFont(FieldStyles::uiFont(FieldStyles::captionPixelSize, i == m_current ? QFont::Medium : 400));
        painter.setPen(isEnabled() ? text : FieldStyles::secondaryColor(palette()));
        painter.drawText(segmentRect(i), Qt::AlignCenter | Qt::TextSingleLine, m_segments.at(i));
    }
}
