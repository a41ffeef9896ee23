// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/ToggleSwitch.h"

#include "preferences/FieldStyles.h"

#include <QPainter>
#include <QPainterPath>

ToggleSwitch::ToggleSwitch(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setCheckable(true);
    setFont(FieldStyles::uiFont(FieldStyles::labelPixelSize));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize ToggleSwitch::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + labelSpacing + trackWidth + 2,
            std::max(metrics.height(), trackHeight) + 4};
}

bool ToggleSwitch::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int labelWidth = metrics.horizontalAdvance(text());
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(QRect(0, 0, labelWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());

    const QRectF track(labelWidth + labelSpacing + 0.5, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    const QColor window = palette().color(QPalette::Window);
    const bool dark = window.lightnessF() < 0.5;
    QColor off = palette().color(QPalette::WindowText);
    off.setAlphaF(dark ? 0.22 : 0.14);
    QPainterPath path;
    path.addRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
    painter.fillPath(path, isChecked() ? FieldStyles::accentColor(palette()) : off);
    if (hasFocus()) {
        QColor ring = FieldStyles::accentColor(palette());
        ring.setAlphaF(0.5);
        painter.setPen(QPen(ring, 2));
        painter.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), trackHeight / 2.0 + 1.5, trackHeight / 2.0 + 1.5);
    }

    const qreal knob = trackHeight - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    const QRectF knobRect(x, track.top() + 2, knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(knobRect.translated(0, 0.7));
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(knobRect);
}
