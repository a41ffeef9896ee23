// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/TemplateCatalog.h"

#include <QAbstractButton>
#include <QList>

class TemplateField;

// A template token as a small pill: fixed-pitch caption text on a faint rounded fill that deepens while
// pressed. It never takes keyboard focus, so clicking it leaves the caret in the template editor.
class ChipButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 4;
    static constexpr qreal cornerRadius = 6;

    explicit ChipButton(const QString& text, QWidget* parent = nullptr);

    /// The wrapping row of chips under a template editor, one per placeholder in order, tooltip "Insert " + its
    /// label; each inserts its token at field's caret, and does nothing once field is gone.
    static QWidget* row(const QList<TemplatePlaceholder>& placeholders, TemplateField* field, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
