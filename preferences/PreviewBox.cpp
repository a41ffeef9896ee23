// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/PreviewBox.h"

#include "enrichment/StyleMarkers.h"
#include "preferences/FieldStyles.h"

#include <QFontMetrics>
#include <QTextDocument>
#include <QtMath>

PreviewBox::PreviewBox(QWidget* parent) : QLabel(parent)
{
    setFont(FieldStyles::uiFont(FieldStyles::fieldScale));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PreviewBox::setMarkedText(const QString& marked)
{
    m_plain = Enrichment::stripStyleMarkers(marked);
    setText(FieldStyles::markedHtml(marked));
    setAccessibleName(m_plain);
    updateGeometry();
}

int PreviewBox::heightForWidth(int width) const
{
    // The label measures its text inside the style's 12 px inner margin; at most four lines show.
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    const int natural = QLabel::heightForWidth(width);
    const int fourLines = maximumLines * lineHeight + (natural - textHeight(width));
    return std::clamp(natural, minimumBoxHeight, std::max(minimumBoxHeight, fourLines));
}

int PreviewBox::textHeight(int width) const
{
    QTextDocument document;
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    document.setHtml(text());
    document.setTextWidth(qMax(1, width - 2 * padding));
    return qCeil(document.size().height());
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
