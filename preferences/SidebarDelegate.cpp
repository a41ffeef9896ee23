// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/SidebarDelegate.h"

#include <QPainter>

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return {natural.width(), std::max(rowHeight, natural.height())};
}

void SidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
    if (!(option.state & QStyle::State_HasFocus) || !(option.state & QStyle::State_Active))
        return;
    // On the accent fill of the selected row the ring is drawn in the selected text colour.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor ring = option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                        : option.palette.color(QPalette::Highlight);
    ring.setAlphaF(0.9);
    painter->setPen(QPen(ring, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option.rect).adjusted(2, 2, -2, -4), 6, 6);
    painter->restore();
}
