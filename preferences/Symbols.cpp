// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/Symbols.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void paintSymbol(QPainter& p, Symbols::Symbol symbol, const QColor& color, qreal s)
{
    using Symbols::Symbol;
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = qMax<qreal>(1.2, s / 12.0);
    QPen pen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QRectF box(stroke / 2 + 0.5, stroke / 2 + 0.5, s - stroke - 1, s - stroke - 1);
    switch (symbol) {
    case Symbol::warningTriangle: {
        QPainterPath triangle;
        triangle.moveTo(s / 2, s * 0.08);
        triangle.lineTo(s * 0.96, s * 0.9);
        triangle.lineTo(s * 0.04, s * 0.9);
        triangle.closeSubpath();
        p.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(color);
        p.drawPath(triangle);
        // The mark is cut out of the filled shape, as the filled symbol does.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::black, stroke * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s / 2, s * 0.36), QPointF(s / 2, s * 0.6));
        p.drawPoint(QPointF(s / 2, s * 0.75));
        break;
    }
    case Symbol::checkCircle:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(box);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::black, stroke * 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{QPointF(s * 0.3, s * 0.52), QPointF(s * 0.45, s * 0.66), QPointF(s * 0.71, s * 0.36)});
        break;
    case Symbol::arrowUpRight:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, s * 0.18, s * 0.18);
        p.drawLine(QPointF(s * 0.34, s * 0.66), QPointF(s * 0.66, s * 0.34));
        p.drawPolyline(QPolygonF{QPointF(s * 0.4, s * 0.34), QPointF(s * 0.66, s * 0.34), QPointF(s * 0.66, s * 0.6)});
        break;
    case Symbol::faceSmiling:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(s * 0.36, s * 0.4), s * 0.06, s * 0.08);
        p.drawEllipse(QPointF(s * 0.64, s * 0.4), s * 0.06, s * 0.08);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(s * 0.3, s * 0.36, s * 0.4, s * 0.34), 200 * 16, 140 * 16);
        break;
    case Symbol::minusCircle:
    case Symbol::plusCircle:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box);
        p.drawLine(QPointF(s * 0.3, s / 2), QPointF(s * 0.7, s / 2));
        if (symbol == Symbol::plusCircle)
            p.drawLine(QPointF(s / 2, s * 0.3), QPointF(s / 2, s * 0.7));
        break;
    }
}

} // namespace

QIcon Symbols::icon(Symbol symbol, const QColor& color, int size)
{
    QIcon result;
    const qreal screenRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    for (const qreal ratio : {1.0, 2.0, screenRatio}) {
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintSymbol(painter, symbol, color, size);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}
