// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;

// A row of mutually exclusive segments, used for the paste-format pickers and the sample kind. The
// segments are exclusive checkable buttons, so a screen reader hears a named group of toggle buttons with
// the checked one marked, only the checked segment is a Tab stop and the arrow keys move the choice;
// the window style joins them into one track.
class SegmentedControl final : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& segments, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(m_buttons.size()); }
    QString segmentText(int index) const;
    QPushButton* segment(int index) const { return m_buttons.value(index); }
    int currentIndex() const { return m_current; }
    /// Selects a segment without sending activated().
    void setCurrentIndex(int index);

Q_SIGNALS:
    /// The user picked a segment (click, arrow key or the accessibility toggle).
    void activated(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void equaliseWidths();

    QList<QPushButton*> m_buttons;
    int m_current = -1;
    bool m_settingIndex = false;
};
