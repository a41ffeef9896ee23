// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/TemplatePlaceholder.h"

#include <QFrame>
#include <QList>

// The pop-up list of template tokens that opens under a typed "{". It is a transient popup: a click
// elsewhere closes it. Keys typed while it is open are handed back to the editor, so typing goes on
// in the field as if the list were not there.
class AutocompleteList final : public QFrame {
    Q_OBJECT
public:
    static constexpr int listWidth = 260;
    static constexpr int rowHeight = 28;
    static constexpr int verticalPadding = 6;

    AutocompleteList(const QList<TemplatePlaceholder>& placeholders, QWidget* keyTarget, QWidget* parent = nullptr);

    const QList<TemplatePlaceholder>& placeholders() const { return m_placeholders; }
    /// 260 × (rows × 28 + 16).
    QSize sizeHint() const override;

Q_SIGNALS:
    void selected(const TemplatePlaceholder& placeholder);
    /// The list was hidden, by a choice, Escape, or a click elsewhere.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TemplatePlaceholder> m_placeholders;
    QWidget* m_keyTarget;
};
