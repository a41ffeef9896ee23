// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/TemplateFieldController.h"

#include "preferences/TemplateField.h"

#include "preferences/AutocompleteList.h"

TemplateFieldController::TemplateFieldController(QObject* parent) : QObject(parent) {}

void TemplateFieldController::setField(TemplateField* field)
{
    m_field = field;
}

void TemplateFieldController::insert(const QString& token)
{
    if (m_field)
        m_field->insertAtCursor(token);
}
