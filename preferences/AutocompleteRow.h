// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/TemplatePlaceholder.h"

#include <QAbstractButton>

// One row of the token list: the token in the fixed-pitch font on the left, its description on the
// right; the whole row is the click target.
class AutocompleteRow final : public QAbstractButton {
    Q_OBJECT
public:
    AutocompleteRow(const TemplatePlaceholder& placeholder, QWidget* parent = nullptr);

    const TemplatePlaceholder& placeholder() const { return m_placeholder; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TemplatePlaceholder m_placeholder;
};
