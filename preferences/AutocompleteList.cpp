// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/AutocompleteList.h"

#include "preferences/FieldStyles.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Room a cell needs around its text: the style's 12 px padding on either side and the focus margins.
constexpr int cellExtra = 2 * 12 + 8;
} // namespace

AutocompleteList::AutocompleteList(const QList<TemplatePlaceholder>& placeholders, QWidget* keyTarget, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_placeholders(placeholders),
      m_keyTarget(keyTarget), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("templateAutocompleteList"));
    setAccessibleName(tr("Template fields"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, verticalPadding + 2, 0, verticalPadding + 2);
    layout->setSpacing(0);

    m_list->setObjectName(QStringLiteral("autocompleteTree"));
    m_list->setAccessibleName(tr("Template fields"));
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setIndentation(0);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMouseTracking(true);
    const QFont tokenFont = FieldStyles::monospaceFont(FieldStyles::captionScale);
    const QFont labelFont = FieldStyles::uiFont(FieldStyles::captionScale);
    int tokens = 0;
    int labels = 0;
    for (const TemplatePlaceholder& placeholder : m_placeholders) {
        auto* item = new QTreeWidgetItem(m_list, QStringList{placeholder.token, placeholder.label});
        item->setFont(0, tokenFont);
        item->setFont(1, labelFont);
        item->setForeground(1, palette().brush(QPalette::PlaceholderText));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        const int token = QFontMetrics(tokenFont).horizontalAdvance(placeholder.token);
        tokens = std::max(tokens, token);
        labels = std::max(labels, QFontMetrics(labelFont).horizontalAdvance(placeholder.label));
        item->setSizeHint(0, QSize(token + cellExtra, rowHeight));
        item->setData(0, Qt::AccessibleTextRole, placeholder.token + QStringLiteral(" \u2014 ") + placeholder.label);
    }
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(m_list);
    m_list->installEventFilter(this);
    setFocusProxy(m_list);

    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_list->setCurrentItem(item);
        chooseCurrent();
    });
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    setFixedSize(std::max(listWidth, tokens + labels + 2 * cellExtra + 2),
                 static_cast<int>(m_placeholders.size()) * rowHeight + 16);
}

int AutocompleteList::currentRow() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

void AutocompleteList::chooseCurrent()
{
    const int row = currentRow();
    if (row >= 0 && row < m_placeholders.size())
        Q_EMIT selected(m_placeholders.at(row));
}

bool AutocompleteList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list)
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return false; // the list moves its highlight
        case Qt::Key_Return:
        case Qt::Key_Enter:
            chooseCurrent();
            return true;
        case Qt::Key_Escape:
            hide();
            return true;
        default:
            // Everything else is typing: it belongs to the editor (which closes the list when the brace goes).
            break;
        }
    } else if (event->type() != QEvent::KeyRelease && event->type() != QEvent::InputMethod) {
        return QFrame::eventFilter(watched, event);
    }
    if (m_keyTarget)
        QCoreApplication::sendEvent(m_keyTarget, event);
    return true;
}

void AutocompleteList::keyPressEvent(QKeyEvent* event)
{
    // Keys sent to the popup itself go the same way as those the list receives. A key the list gives back
    // (an arrow at either end) comes here as the list's parent, and stops here.
    if (m_forwarding) {
        event->accept();
        return;
    }
    const QScopedValueRollback forwarding(m_forwarding, true);
    QCoreApplication::sendEvent(m_list, event);
}

void AutocompleteList::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_keyTarget)
        QCoreApplication::sendEvent(m_keyTarget, event);
}

void AutocompleteList::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    m_list->setFocus(Qt::PopupFocusReason);
}

void AutocompleteList::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}
