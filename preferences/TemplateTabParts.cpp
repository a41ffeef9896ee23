// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/TemplateTabParts.h"

#include "preferences/BorderedField.h"
#include "preferences/FieldStyles.h"
#include "preferences/TemplateChips.h"
#include "preferences/TemplateField.h"
#include "preferences/TemplateFieldController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace TemplateTabParts {

Editor editor(const EditorOptions& options, QWidget* parent)
{
    Editor editor;
    editor.group = new QVBoxLayout;
    editor.group->setSpacing(8);
    editor.group->addWidget(FieldStyles::fieldLabel(QStringLiteral("Display format"), parent));

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    editor.field = new TemplateField(parent);
    editor.field->setObjectName(options.fieldName);
    editor.field->setPlaceholders(options.placeholders);
    editor.field->setTemplateText(options.text);
    editor.field->setFixedHeight(options.height);
    editor.field->setAccessibleName(QStringLiteral("Display format"));
    editor.controller = new TemplateFieldController(parent);
    editor.controller->setField(editor.field);
    editor.frame = new BorderedField(editor.field, parent);
    row->addWidget(editor.frame, 1);
    editor.resetButton = FieldStyles::button(options.resetName, QStringLiteral("Reset"), parent);
    editor.resetButton->setToolTip(QStringLiteral("Restore the default template."));
    row->addWidget(editor.resetButton);
    editor.group->addLayout(row);

    editor.group->addWidget(TemplateChips::create(options.placeholders, editor.controller, parent));
    editor.group->addWidget(FieldStyles::caption(options.caption, parent));
    return editor;
}

QLabel* addPreviewHeader(QVBoxLayout* group, const QString& sourceName, QWidget* parent)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(FieldStyles::sectionHeader(QStringLiteral("Preview"), parent));
    header->addStretch(1);
    auto* source = new QLabel(parent);
    source->setObjectName(sourceName);
    source->setFont(FieldStyles::uiFont(FieldStyles::smallScale, QFont::Medium));
    source->setForegroundRole(QPalette::PlaceholderText);
    source->setTextFormat(Qt::PlainText);
    header->addWidget(source);
    group->addLayout(header);
    return source;
}

FetchRow addFetchRow(QVBoxLayout* group, const FetchRowOptions& options, QWidget* parent)
{
    FetchRow fetch;
    fetch.row = new QHBoxLayout;
    fetch.row->setSpacing(8);
    auto* tryLabel = FieldStyles::caption(options.caption, parent);
    tryLabel->setWordWrap(false);
    fetch.row->addWidget(tryLabel);
    fetch.input = new QLineEdit(parent);
    fetch.input->setObjectName(options.inputName);
    fetch.input->setPlaceholderText(options.inputPlaceholder);
    fetch.input->setAccessibleName(options.caption.chopped(1));
    fetch.input->setFont(FieldStyles::uiFont(FieldStyles::fieldScale));
    fetch.row->addWidget(fetch.input, options.inputStretch);
    fetch.fetchButton = FieldStyles::button(options.fetchName, QStringLiteral("Fetch"), parent);
    fetch.row->addWidget(fetch.fetchButton);
    fetch.clearButton = FieldStyles::button(options.clearName, QStringLiteral("Clear"), parent);
    QSizePolicy keepRoom = fetch.clearButton->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    fetch.clearButton->setSizePolicy(keepRoom);
    fetch.row->addWidget(fetch.clearButton);
    group->addLayout(fetch.row);
    return fetch;
}

QLabel* errorLine(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(FieldStyles::uiFont(FieldStyles::captionScale));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, FieldStyles::warningColor(palette));
    label->setPalette(palette);
    label->setVisible(false);
    return label;
}

} // namespace TemplateTabParts
