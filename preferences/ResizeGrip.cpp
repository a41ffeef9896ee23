// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/ResizeGrip.h"

#include "preferences/FieldStyles.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

ResizeGrip::ResizeGrip(QWidget* parent) : QWidget(parent)
{
    FieldStyles::installAccessibleRoles();
    setObjectName(QStringLiteral("templateResizeGrip"));
    setAccessibleName(tr("Resize"));
    setFixedSize(gripSize + 2 * margin, gripSize + 2 * margin);
    setCursor(Qt::SizeVerCursor);
    parent->installEventFilter(this);
    placeInCorner();
}

bool ResizeGrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeInCorner();
    return QWidget::eventFilter(watched, event);
}

void ResizeGrip::placeInCorner()
{
    const QWidget* host = parentWidget();
    move(host->width() - width(), host->height() - height());
    raise();
}

void ResizeGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(margin, margin);
    QColor color = palette().color(QPalette::PlaceholderText);
    color.setAlphaF(color.alphaF() * 0.55);
    painter.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::FlatCap));
    const qreal w = gripSize;
    const qreal h = gripSize;
    for (const qreal inset : {2.5, 6.5, 10.5})
        painter.drawLine(QPointF(w - inset, h - 0.5), QPointF(w - 0.5, h - inset));
}

void ResizeGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressY = event->globalPosition().y();
    m_dragging = false;
    event->accept();
}

void ResizeGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressY) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const qreal translation = event->globalPosition().y() - *m_pressY;
    if (!m_dragging && qAbs(translation) < dragThreshold)
        return;
    m_dragging = true;
    Q_EMIT dragChanged(qRound(translation));
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressY) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressY.reset();
    if (m_dragging) {
        m_dragging = false;
        Q_EMIT dragEnded();
    }
}
