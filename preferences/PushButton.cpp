// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/PushButton.h"

#include "preferences/FieldStyles.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

PushButton::PushButton(const QString& objectName, const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setObjectName(objectName);
    setFont(FieldStyles::uiFont(FieldStyles::captionPixelSize));
    setMinimumHeight(FieldStyles::controlHeight);
    // Return in a field of the same tab belongs to that field (a token field saves on Return), not to
    // whichever button happens to be the dialog default.
    setAutoDefault(false);
}

void PushButton::setProminent(bool prominent)
{
    if (m_prominent == prominent)
        return;
    m_prominent = prominent;
    setAttribute(Qt::WA_Hover, prominent);
    update();
}

QSize PushButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    int width = fontMetrics().horizontalAdvance(text()) + 2 * horizontalPadding;
    if (!icon().isNull())
        width += iconSize().width() + 4;
    return QSize(std::max({base.width(), width, minimumButtonWidth}),
                 std::max(base.height(), FieldStyles::controlHeight));
}

QSize PushButton::minimumSizeHint() const
{
    return sizeHint();
}

void PushButton::paintEvent(QPaintEvent* event)
{
    if (!m_prominent) {
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QColor fill = FieldStyles::accentColor(palette());
    if (!isEnabled())
        fill.setAlphaF(0.45);
    else if (isDown())
        fill = fill.darker(115);
    else if (option.state & QStyle::State_MouseOver)
        fill = fill.lighter(108);
    // The same outer box the style gives a plain button, so neighbours line up edge to edge.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 4, 4);
    painter.fillPath(shape, fill);
    QColor edge = fill.darker(125);
    edge.setAlphaF(isEnabled() ? 1.0 : 0.45);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(shape);
    if (hasFocus()) {
        QColor ring = palette().color(QPalette::HighlightedText);
        ring.setAlphaF(0.7);
        painter.setPen(QPen(ring, 1, Qt::DotLine));
        painter.drawRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), 2.5, 2.5);
    }

    QColor text = palette().color(QPalette::HighlightedText);
    if (!isEnabled())
        text.setAlphaF(0.75);
    painter.setPen(text);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, this->text());
}
