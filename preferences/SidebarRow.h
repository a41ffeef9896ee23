// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/PreferencesTab.h"

#include <QAbstractButton>

// One row of the Preferences sidebar: the tab's tile and title on a rounded highlight. The row draws
// its own selection (accent fill, white title) and hover tint; the whole rounded shape takes clicks.
class SidebarRow final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int rowHeight = 50;

    explicit SidebarRow(PreferencesTab tab, QWidget* parent = nullptr);

    PreferencesTab tab() const { return m_tab; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The pointer came onto the row.
    void entered(PreferencesTab tab);
    /// The pointer left the row.
    void left(PreferencesTab tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    PreferencesTab m_tab;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};
