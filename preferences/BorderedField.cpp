// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/BorderedField.h"

#include "preferences/FieldStyles.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

BorderedField::BorderedField(QWidget* control, QWidget* parent) : QWidget(parent), m_control(control)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    layout->setSpacing(0);
    layout->addWidget(control);

    if (!control->property("orvalinKeepsFont").toBool())
        control->setFont(FieldStyles::uiFont(FieldStyles::fieldPixelSize));
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setFrame(false);
    if (auto* frame = qobject_cast<QFrame*>(control))
        frame->setFrameShape(QFrame::NoFrame);
    // The panel below is the background; the control itself stays see-through.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    control->setPalette(palette);
    control->setAutoFillBackground(false);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        area->viewport()->setAutoFillBackground(false);
    control->installEventFilter(this);
    setFocusProxy(control);
    setSizePolicy(control->sizePolicy());
}

bool BorderedField::eventFilter(QObject* watched, QEvent* event)
{
    // Focus is shown on the panel's border, so repaint it as focus comes and goes.
    if (watched == m_control && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void BorderedField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.fillPath(path, palette().color(QPalette::Base));

    QColor stroke = palette().color(QPalette::WindowText);
    stroke.setAlphaF(0.22);
    QPen pen(stroke, 1);
    if (m_control->hasFocus()) {
        QColor accent = FieldStyles::accentColor(palette());
        accent.setAlphaF(0.8);
        pen = QPen(accent, 1.5);
    }
    painter.setPen(pen);
    painter.drawPath(path);
}
