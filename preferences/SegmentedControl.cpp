// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/SegmentedControl.h"

#include "preferences/FieldStyles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedControl::SegmentedControl(const QStringList& segments, QWidget* parent) : QWidget(parent)
{
    FieldStyles::installAccessibleRoles();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        auto* button = new QPushButton(segments.at(i), this);
        button->setObjectName(QStringLiteral("segmentButton"));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setAutoDefault(false);
        button->setFont(FieldStyles::uiFont(FieldStyles::captionScale));
        button->setProperty("segment", i == 0                     ? QStringLiteral("first")
                                       : i == segments.size() - 1 ? QStringLiteral("last")
                                                                  : QStringLiteral("middle"));
        const int index = static_cast<int>(i);
        // Toggled, not clicked: the accessibility toggle action and the arrow keys count as a choice too.
        connect(button, &QPushButton::toggled, this, [this, index](bool on) {
            if (!on)
                return;
            m_current = index;
            if (!m_settingIndex)
                Q_EMIT activated(index);
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    setCurrentIndex(0);
    equaliseWidths();
}

QString SegmentedControl::segmentText(int index) const
{
    const QPushButton* button = m_buttons.value(index);
    return button ? button->text() : QString();
}

void SegmentedControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_settingIndex = true;
    m_buttons.at(index)->setChecked(true);
    m_settingIndex = false;
    m_current = index;
}

void SegmentedControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        equaliseWidths();
}

void SegmentedControl::equaliseWidths()
{
    // Equal widths, like the desktop's own segmented pickers.
    int widest = 0;
    for (QPushButton* button : std::as_const(m_buttons)) {
        button->setMinimumWidth(0);
        button->ensurePolished();
        widest = std::max(widest, button->sizeHint().width());
    }
    for (QPushButton* button : std::as_const(m_buttons))
        button->setMinimumWidth(widest);
}
