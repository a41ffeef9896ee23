// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/BorderedField.h"

#include "preferences/FieldStyles.h"

#include <QEvent>
#include <QStyle>
#include <QVBoxLayout>

BorderedField::BorderedField(QWidget* control, QWidget* parent) : QFrame(parent), m_control(control)
{
    FieldStyles::installAccessibleRoles();
    setObjectName(QStringLiteral("borderedField"));
    auto* layout = new QVBoxLayout(this);
    // The style's border and padding add 2 px on each side.
    layout->setContentsMargins(horizontalPadding - 2, verticalPadding - 2, horizontalPadding - 2, verticalPadding - 2);
    layout->setSpacing(0);
    layout->addWidget(control);
    control->installEventFilter(this);
    setFocusProxy(control);
    setSizePolicy(control->sizePolicy());
}

bool BorderedField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        setProperty("focused", event->type() == QEvent::FocusIn);
        style()->unpolish(this);
        style()->polish(this);
        update();
    }
    return QFrame::eventFilter(watched, event);
}
