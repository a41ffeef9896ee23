// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/TemplateCatalog.h"

#include <QFrame>
#include <QList>

class QTreeWidget;

// The pop-up list of template tokens that opens under a typed "{": each token beside its description, in
// two columns so a long token never runs into its label. It is a transient popup: a click elsewhere closes
// it. Up and Down move the highlight, Return chooses, Escape closes; every other key goes back to the
// editor, so typing goes on in the field as if the list were not there. It is at least 260 wide (wider when a
// token and its label need it) × (rows × 28 + 16).
class AutocompleteList final : public QFrame {
    Q_OBJECT
public:
    static constexpr int listWidth = 260;
    static constexpr int rowHeight = 28;
    static constexpr int verticalPadding = 6;

    AutocompleteList(const QList<TemplatePlaceholder>& placeholders, QWidget* keyTarget, QWidget* parent = nullptr);

    const QList<TemplatePlaceholder>& placeholders() const { return m_placeholders; }
    /// The rows, one per token.
    QTreeWidget* list() const { return m_list; }
    /// The highlighted row (Return chooses it), or -1.
    int currentRow() const;

Q_SIGNALS:
    void selected(const TemplatePlaceholder& placeholder);
    /// The list was hidden, by a choice, Escape, or a click elsewhere.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void chooseCurrent();

    QList<TemplatePlaceholder> m_placeholders;
    QWidget* m_keyTarget;
    QTreeWidget* m_list;
    // Set while a key sent to the popup is with the list, which hands back what it does not use.
    bool m_forwarding = false;
};
