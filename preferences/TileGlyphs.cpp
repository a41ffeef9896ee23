// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/TileGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace TileGlyphs {

namespace {

// All glyphs are drawn in a 16 × 16 box centred on the origin, then scaled into the tile.

QPainterPath gearPath()
{
    QPainterPath body;
    body.addEllipse(QPointF(0, 0), 5.0, 5.0);
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-1.45, -7.6, 2.9, 4.2), 0.7, 0.7);
        teeth.addPath(QTransform().rotate(i * 45.0).map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 2.1, 2.1);
    return body.united(teeth).subtracted(hole);
}

void paintChecklist(QPainter& painter, const QColor& glyph)
{
    QPen pen(glyph, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < 3; ++row) {
        const qreal y = -4.6 + row * 4.6;
        if (row < 2) {
            QPainterPath check;
            check.moveTo(-6.6, y);
            check.lineTo(-5.2, y + 1.4);
            check.lineTo(-2.6, y - 1.6);
            painter.drawPath(check);
        } else {
            painter.setBrush(glyph);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(-4.6, y), 1.25, 1.25);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawLine(QPointF(0.2, y), QPointF(6.6, y));
    }
}

void paintDocument(QPainter& painter, const QColor& glyph, const QColor& tile)
{
    QPainterPath page;
    page.moveTo(-4.6, -7.0);
    page.lineTo(1.6, -7.0);
    page.lineTo(5.6, -3.0);
    page.lineTo(5.6, 7.0);
    page.lineTo(-5.6, 7.0);
    page.lineTo(-5.6, -6.0);
    page.closeSubpath();
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(-5.6, -7.0, 11.2, 14.0), 1.6, 1.6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glyph);
    painter.drawPath(page.intersected(rounded));
    // The folded corner, a shade lighter than the page.
    QPainterPath fold;
    fold.moveTo(1.6, -7.0);
    fold.lineTo(1.6, -3.0);
    fold.lineTo(5.6, -3.0);
    fold.closeSubpath();
    painter.setBrush(tile.lighter(108));
    painter.drawPath(fold);
    QPen lines(tile.lighter(108), 1.3, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(lines);
    painter.drawLine(QPointF(-3.2, -0.6), QPointF(3.2, -0.6));
    painter.drawLine(QPointF(-3.2, 2.0), QPointF(3.2, 2.0));
    painter.drawLine(QPointF(-3.2, 4.6), QPointF(0.8, 4.6));
}

void paintPerson(QPainter& painter, const QColor& glyph, const QColor& tile)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), 7.6, 7.6);
    QPainterPath head;
    head.addEllipse(QPointF(0, -2.2), 2.9, 2.9);
    QPainterPath shoulders;
    shoulders.addEllipse(QPointF(0, 7.6), 6.0, 4.6);
    QPainterPath figure = head.united(shoulders).intersected(disc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glyph);
    painter.drawPath(disc);
    painter.setBrush(tile.lighter(110));
    painter.drawPath(figure);
}

QPainterPath keyPath()
{
    QPainterPath bow;
    bow.addEllipse(QPointF(0, 0), 4.1, 4.1);
    QPainterPath shaft;
    shaft.addRoundedRect(QRectF(2.5, -1.25, 10.6, 2.5), 0.8, 0.8);
    QPainterPath tooth1;
    tooth1.addRoundedRect(QRectF(8.4, 0.5, 1.8, 3.0), 0.5, 0.5);
    QPainterPath tooth2;
    tooth2.addRoundedRect(QRectF(11.2, 0.5, 1.8, 2.3), 0.5, 0.5);
    QPainterPath hole;
    hole.addEllipse(QPointF(-1.4, 0), 1.35, 1.35);
    QPainterPath key = bow.united(shaft).united(tooth1).united(tooth2).subtracted(hole);
    // Point the key down to the right, the way key glyphs are usually drawn, and centre it.
    QTransform t;
    t.translate(0.2, 0.2);
    t.rotate(45);
    t.translate(-4.6, 0);
    return t.map(key);
}

} // namespace

void paintTile(QPainter& painter, PreferencesTab tab, const QRectF& rect)
{
    const QColor tile = PreferencesTabs::iconTileColor(tab);
    const QColor glyph = PreferencesTabs::iconGlyphColor(tab);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // A soft shadow half a pixel below the tile.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 26));
    painter.drawRoundedRect(rect.translated(0, 0.5).adjusted(-0.3, -0.3, 0.3, 0.3), tileRadius + 0.3, tileRadius + 0.3);
    painter.setBrush(tile);
    painter.drawRoundedRect(rect, tileRadius, tileRadius);

    painter.translate(rect.center());
    const qreal scale = rect.width() / tileSize * 1.05;
    painter.scale(scale, scale);

    switch (tab) {
    case PreferencesTab::general:
        painter.setBrush(glyph);
        painter.drawPath(gearPath());
        break;
    case PreferencesTab::jira:
        paintChecklist(painter, glyph);
        break;
    case PreferencesTab::confluence:
        paintDocument(painter, glyph, tile);
        break;
    case PreferencesTab::account:
        paintPerson(painter, glyph, tile);
        break;
    case PreferencesTab::connection:
        painter.setBrush(glyph);
        painter.drawPath(keyPath());
        break;
    }
    painter.restore();
}

} // namespace TileGlyphs
