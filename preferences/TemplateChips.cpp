// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/TemplateChips.h"

#include "preferences/ChipButton.h"
#include "preferences/FlowLayout.h"
#include "preferences/TemplateFieldController.h"

#include <QPointer>
#include <QWidget>

QWidget* TemplateChips::create(const QList<TemplatePlaceholder>& placeholders, TemplateFieldController* controller,
                               QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("templateChips"));
    auto* flow = new FlowLayout(row, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    QPointer<TemplateFieldController> guard(controller);
    for (const auto& placeholder : placeholders) {
        auto* chip = new ChipButton(placeholder.token, row);
        chip->setObjectName(QStringLiteral("templateChipButton"));
        chip->setToolTip(QStringLiteral("Insert ") + placeholder.label);
        const QString token = placeholder.token;
        QObject::connect(chip, &ChipButton::clicked, row, [guard, token] {
            if (guard)
                guard->insert(token);
        });
        flow->addWidget(chip);
    }
    return row;
}
