// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/ChipButton.h"

#include "preferences/FieldStyles.h"
#include "preferences/FlowLayout.h"
#include "preferences/TemplateField.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

ChipButton::ChipButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setFont(FieldStyles::monospaceFont(FieldStyles::codeScale));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ChipButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

void ChipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::PlaceholderText);
    fill.setAlphaF(isDown() ? 0.3 : (underMouse() ? 0.22 : 0.15));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(path, fill);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

QWidget* ChipButton::row(const QList<TemplatePlaceholder>& placeholders, TemplateField* field, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("templateChips"));
    auto* flow = new FlowLayout(row, 6, 6);
    QPointer<TemplateField> guard(field);
    for (const auto& placeholder : placeholders) {
        auto* chip = new ChipButton(placeholder.token, row);
        chip->setObjectName(QStringLiteral("templateChipButton"));
        chip->setToolTip(tr("Insert ") + placeholder.label);
        const QString token = placeholder.token;
        QObject::connect(chip, &ChipButton::clicked, row, [guard, token] {
            if (guard)
                guard->insertAtCursor(token);
        });
        flow->addWidget(chip);
    }
    return row;
}
