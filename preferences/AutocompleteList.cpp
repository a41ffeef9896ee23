// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/AutocompleteList.h"

#include "preferences/AutocompleteRow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

AutocompleteList::AutocompleteList(const QList<TemplatePlaceholder>& placeholders, QWidget* keyTarget, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_placeholders(placeholders),
      m_keyTarget(keyTarget)
{
    setObjectName(QStringLiteral("templateAutocompleteList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, verticalPadding + 2, 0, verticalPadding + 2);
    layout->setSpacing(0);
    for (const TemplatePlaceholder& placeholder : m_placeholders) {
        auto* row = new AutocompleteRow(placeholder, this);
        row->setObjectName(QStringLiteral("autocompleteRow_") + placeholder.token);
        layout->addWidget(row);
        connect(row, &AutocompleteRow::clicked, this, [this, placeholder] { Q_EMIT selected(placeholder); });
    }
    setFixedSize(sizeHint());
}

QSize AutocompleteList::sizeHint() const
{
    return {listWidth, static_cast<int>(m_placeholders.size()) * rowHeight + 16};
}

void AutocompleteList::keyPressEvent(QKeyEvent* event)
{
    // The popup holds the keyboard while open; the editor is where the user is typing.
    if (m_keyTarget)
        QCoreApplication::sendEvent(m_keyTarget, event);
}

void AutocompleteList::keyReleaseEvent(QKeyEvent* event)
{
    if (m_keyTarget)
        QCoreApplication::sendEvent(m_keyTarget, event);
}

void AutocompleteList::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_keyTarget)
        QCoreApplication::sendEvent(m_keyTarget, event);
}

void AutocompleteList::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

void AutocompleteList::paintEvent(QPaintEvent*)
{
    // A square panel: popups are not composited on every X11 desktop, so rounded corners would show black.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.22);
    painter.setPen(QPen(border, 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
