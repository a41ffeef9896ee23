// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/AutocompleteRow.h"

#include "preferences/AutocompleteList.h"
#include "preferences/FieldStyles.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int horizontalPadding = 12;
}

AutocompleteRow::AutocompleteRow(const TemplatePlaceholder& placeholder, QWidget* parent)
    : QAbstractButton(parent), m_placeholder(placeholder)
{
    setText(placeholder.token);
    setAccessibleName(placeholder.token + QStringLiteral(" — ") + placeholder.label);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize AutocompleteRow::sizeHint() const
{
    return {AutocompleteList::listWidth, AutocompleteList::rowHeight};
}

void AutocompleteRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hot = underMouse() || isDown();
    if (hot) {
        QColor fill = FieldStyles::accentColor(palette());
        fill.setAlphaF(isDown() ? 0.28 : 0.16);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(5, 1, -5, -1), 5, 5);
        painter.fillPath(path, fill);
    }
    const QRect inner = rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    painter.setFont(FieldStyles::monospaceFont(FieldStyles::captionPixelSize));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_placeholder.token);
    painter.setFont(FieldStyles::uiFont(FieldStyles::captionPixelSize));
    painter.setPen(FieldStyles::secondaryColor(palette()));
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_placeholder.label);
}
