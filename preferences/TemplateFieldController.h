// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/TemplateField.h"

#include <QObject>
#include <QPointer>

// Lets a tab's chips insert into its template editor without owning it: the controller outlives the
// editor's rebuilds and reaches it through a guarded pointer, so a click after the editor is gone does
// nothing.
class TemplateFieldController final : public QObject {
    Q_OBJECT
public:
    explicit TemplateFieldController(QObject* parent = nullptr);

    void setField(TemplateField* field);
    TemplateField* field() const { return m_field; }

    /// Inserts token at the editor's caret, if the editor still exists.
    void insert(const QString& token);

private:
    QPointer<TemplateField> m_field;
};
