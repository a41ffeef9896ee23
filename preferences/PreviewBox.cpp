// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/PreviewBox.h"

#include "enrichment/StyleMarkers.h"
#include "preferences/FieldStyles.h"
#include "preferences/StyledMarked.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QtMath>

PreviewBox::PreviewBox(QWidget* parent) : QLabel(parent)
{
    setFont(FieldStyles::uiFont(FieldStyles::fieldPixelSize));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setContentsMargins(padding, padding, padding, padding);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PreviewBox::setMarkedText(const QString& marked)
{
    m_plain = Enrichment::stripStyleMarkers(marked);
    setText(StyledMarked::html(marked));
    setAccessibleName(m_plain);
    updateGeometry();
}

int PreviewBox::heightForWidth(int width) const
{
    const int textWidth = qMax(1, width - 2 * padding);
    QTextDocument document;
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    document.setHtml(text());
    document.setTextWidth(textWidth);
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    const int textHeight = qMin(qCeil(document.size().height()), maximumLines * lineHeight);
    return qMax(minimumBoxHeight, textHeight + 2 * padding);
}

QSize PreviewBox::sizeHint() const
{
    const int width = QLabel::sizeHint().width();
    return {width, heightForWidth(qMax(width, 200))};
}

QSize PreviewBox::minimumSizeHint() const
{
    return {2 * padding + 20, minimumBoxHeight};
}

void PreviewBox::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(frame, 8, 8);
        painter.fillPath(shape, palette().color(QPalette::Base));
        QColor border = palette().color(QPalette::WindowText);
        border.setAlphaF(0.12);
        painter.setPen(QPen(border, 1));
        painter.drawPath(shape);
    }
    // The text beyond the fourth line is cut off by the box's height; clip so it never overlaps the frame.
    QLabel::paintEvent(event);
}
