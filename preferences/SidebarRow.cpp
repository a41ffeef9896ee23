// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/SidebarRow.h"

#include "preferences/FieldStyles.h"
#include "preferences/TileGlyphs.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal highlightRadius = 8;
constexpr int horizontalPadding = 8;
constexpr int iconTitleSpacing = 11;
} // namespace

SidebarRow::SidebarRow(PreferencesTab tab, QWidget* parent) : QAbstractButton(parent), m_tab(tab)
{
    setText(PreferencesTabs::title(tab));
    setObjectName(PreferencesTabs::identifier(tab) + QStringLiteral("SidebarRow"));
    setFont(FieldStyles::uiFont(FieldStyles::labelPixelSize));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text());
}

QSize SidebarRow::sizeHint() const
{
    return {200, rowHeight};
}

void SidebarRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void SidebarRow::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

void SidebarRow::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    // Ring only when the user tabbed here, not when the window hands the first row focus on opening.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
}

void SidebarRow::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    m_keyboardFocus = false;
    update();
}

void SidebarRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    Q_EMIT entered(m_tab);
}

void SidebarRow::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    Q_EMIT left(m_tab);
}

bool SidebarRow::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QColor accent = FieldStyles::accentColor(palette());
    if (m_selected || m_hovered) {
        QColor fill = accent;
        if (!m_selected)
            fill.setAlphaF(0.14);
        QPainterPath path;
        path.addRoundedRect(box, highlightRadius, highlightRadius);
        painter.fillPath(path, fill);
    }
    if (hasFocus() && m_keyboardFocus && !m_selected) {
        QColor ring = accent;
        ring.setAlphaF(0.6);
        painter.setPen(QPen(ring, 1.5));
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), highlightRadius, highlightRadius);
    }

    const qreal tile = TileGlyphs::tileSize;
    const QRectF tileRect(horizontalPadding, (box.height() - tile) / 2, tile, tile);
    TileGlyphs::paintTile(painter, m_tab, tileRect);

    painter.setFont(font());
    painter.setPen(m_selected ? QColor(Qt::white) : palette().color(QPalette::WindowText));
    const QRectF textRect(tileRect.right() + iconTitleSpacing, 0, box.width() - tileRect.right() - iconTitleSpacing,
                          box.height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}
