// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/TemplateField.h"

#include "preferences/AutocompleteList.h"
#include "preferences/FieldStyles.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

TemplateField::TemplateField(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("templateField"));
    setFont(FieldStyles::monospaceFont(FieldStyles::captionScale));
    setPlaceholderText(QStringLiteral("{key} - {TYPE} - {summary}"));
    setUndoRedoEnabled(true);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(0);
    setViewportMargins(horizontalInset, verticalInset, horizontalInset, verticalInset);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(22);

    connect(this, &QPlainTextEdit::textChanged, this, &TemplateField::onTextChanged);
    for (auto signal : {&QPlainTextEdit::cursorPositionChanged, &QPlainTextEdit::selectionChanged})
        connect(this, signal, this, [this] { m_lastCursorPosition = textCursor().selectionStart(); });
}

TemplateField::~TemplateField()
{
    closePopup();
}

void TemplateField::setPlaceholders(const QList<TemplatePlaceholder>& placeholders)
{
    m_placeholders = placeholders;
}

void TemplateField::setTemplateText(const QString& text)
{
    if (toPlainText() == text)
        return;
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    m_lastCursorPosition = static_cast<int>(text.size());
    // Report once layout has caught up with the new text.
    QTimer::singleShot(0, this, &TemplateField::reportHeight);
}

void TemplateField::onTextChanged()
{
    if (m_settingText)
        return;
    const QString text = toPlainText();
    Q_EMIT templateEdited(text);
    m_lastCursorPosition = textCursor().selectionStart();
    const int before = m_lastCursorPosition - 1;
    if (before >= 0 && before < text.size() && text.at(before) == QLatin1Char('{')) {
        if (!m_popup)
            openPopup();
    } else {
        closePopup();
    }
    reportHeight();
}

void TemplateField::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape && m_popup) {
        closePopup();
        event->accept();
        return;
    }
    // While the list is open, the keys that work it reach it from the field too.
    if (m_popup && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        QCoreApplication::sendEvent(m_popup->list(), event);
        return;
    }
    // A template is one line: Return never adds a break (pasted text may still bring one).
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TemplateField::insertAtCursor(const QString& token)
{
    const QString text = toPlainText();
    const int position = std::clamp(m_lastCursorPosition, 0, static_cast<int>(text.size()));
    int start = position;
    if (position >= 1 && text.at(position - 1) == QLatin1Char('{'))
        start = position - 1; // the typed brace is part of the token

    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    // Mark the edit so the change handler neither reopens the list nor reports twice.
    m_settingText = true;
    cursor.insertText(token);
    m_settingText = false;

    const int caret = start + static_cast<int>(token.size());
    m_lastCursorPosition = caret;
    Q_EMIT templateEdited(toPlainText());
    closePopup();
    reportHeight();

    QPointer<TemplateField> self(this);
    QTimer::singleShot(0, this, [self, caret] {
        if (!self)
            return;
        self->setFocus(Qt::OtherFocusReason);
        QTextCursor placed = self->textCursor();
        placed.setPosition(std::min(caret, static_cast<int>(self->toPlainText().size())));
        self->setTextCursor(placed);
    });
}

void TemplateField::openPopup()
{
    if (m_placeholders.isEmpty())
        return;
    auto* popup = new AutocompleteList(m_placeholders, this, this);
    m_popup = popup;
    connect(popup, &AutocompleteList::selected, this,
            [this](const TemplatePlaceholder& placeholder) { insertAtCursor(placeholder.token); });
    connect(popup, &AutocompleteList::closed, this, [this, popup] {
        if (m_popup == popup)
            m_popup = nullptr;
        popup->deleteLater();
    });

    // Anchor under the brace: the caret rectangle one character back, in viewport coordinates.
    QTextCursor brace(document());
    brace.setPosition(std::max(0, m_lastCursorPosition - 1));
    QRect anchor = cursorRect(brace);
    if (!anchor.isValid())
        anchor = viewport()->rect();
    const QPoint below = viewport()->mapToGlobal(QPoint(anchor.left() - 12, anchor.bottom() + 4));
    QPoint topLeft = below;
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
        if (topLeft.y() + popup->height() > area.bottom())
            topLeft.setY(std::max(area.top(), viewport()->mapToGlobal(anchor.topLeft()).y() - popup->height() - 4));
    }
    popup->move(topLeft);
    popup->show();
}

void TemplateField::closePopup()
{
    if (AutocompleteList* popup = m_popup) {
        m_popup = nullptr;
        popup->hide();
        popup->deleteLater();
    }
}

int TemplateField::contentHeight() const
{
    qreal used = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        used += blockBoundingRect(block).height();
    // WORKAROUND: QPlainTextEdit counts a line as visible only when it fits with one pixel to spare and
    // otherwise shows a scroll bar for a single line; the extra pixel keeps a fitting text bar-free.
    const int height = static_cast<int>(std::ceil(used + 2 * verticalInset)) + 1;
    return std::max(height, minimumContentHeight);
}

void TemplateField::reportHeight()
{
    Q_EMIT contentHeightReported(contentHeight());
}

void TemplateField::resizeEvent(QResizeEvent* event)
{
    // A field only a line or two high has no room for a scroll bar beside the resize grip in its corner;
    // there the text scrolls with the caret and the wheel.
    const auto policy = height() < minimumScrollBarHeight ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    QPlainTextEdit::resizeEvent(event);
    // A narrower field wraps into more lines.
    QTimer::singleShot(0, this, &TemplateField::reportHeight);
}
