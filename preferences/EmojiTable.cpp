// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/EmojiTable.h"

#include "core/Settings.h"
#include "preferences/EmojiPicker.h"
#include "preferences/FieldStyles.h"
#include "preferences/Icons.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int emojiFieldWidth = 64;
constexpr int rowSpacing = 8;
constexpr int symbolSize = 16;

// A field for one emoji: narrow, in the colour emoji font.
QLineEdit* emojiField(const QString& objectName, const QString& placeholder, const QString& accessibleName,
                      QWidget* parent)
{
    QLineEdit* edit = FieldStyles::lineEdit(objectName, placeholder, accessibleName, parent);
    edit->setFixedWidth(emojiFieldWidth);
    edit->setFont(FieldStyles::emojiFont(FieldStyles::fieldScale));
    return edit;
}

QToolButton* pickerButton(QWidget* parent)
{
    auto* button = FieldStyles::borderlessButton(QStringLiteral("emojiPickerButton"),
                                                 QCoreApplication::translate("EmojiTable", "Emoji picker"), parent);
    button->setIcon(
        Icons::symbol(QStringLiteral("face-smiling"), parent->palette().color(QPalette::PlaceholderText), symbolSize));
    button->setToolTip(QCoreApplication::translate(
        "EmojiTable", "Open the emoji picker. Ctrl+. also works when the field is focused."));
    return button;
}
} // namespace

EmojiTable::EmojiTable(Settings& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("emojiMapSection"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(FieldStyles::fieldLabel(tr("Type emojis"), this));
    stack->addWidget(FieldStyles::caption(tr("Maps Jira issue types \u2192 emoji for the `{type-emoji}` "
                                             "placeholder. Case-insensitive. The Comment row feeds "
                                             "`{comment-emoji}`."),
                                          this));

    auto* commentRow = new QHBoxLayout;
    commentRow->setSpacing(rowSpacing);
    auto* commentLabel = new QLabel(tr("Comment"), this);
    commentLabel->setFont(FieldStyles::uiFont(FieldStyles::captionScale));
    commentLabel->setForegroundRole(QPalette::PlaceholderText);
    commentRow->addWidget(commentLabel, 1);
    m_commentEmoji =
        emojiField(QStringLiteral("commentEmojiLineEdit"), QStringLiteral("\U0001F4AC"), tr("Comment emoji"), this);
    FieldStyles::bindText(m_commentEmoji, m_settings, &Settings::commentEmoji, &Settings::setCommentEmoji,
                          &Settings::commentEmojiChanged);
    commentRow->addWidget(m_commentEmoji);
    commentLabel->setBuddy(m_commentEmoji);
    m_commentPicker = pickerButton(this);
    m_commentPicker->setObjectName(QStringLiteral("commentEmojiPickerButton"));
    connect(m_commentPicker, &QToolButton::clicked, this, [this] { openEmojiPicker(QUuid()); });
    commentRow->addWidget(m_commentPicker);
    // Keeps the comment row's columns in line with the rows below, which end in a remove button.
    auto* alignment = FieldStyles::borderlessButton(QStringLiteral("commentRowSpacer"), QString(), this);
    alignment->setIcon(Icons::symbol(QStringLiteral("minus-circle"), Qt::transparent, symbolSize));
    QSizePolicy keepSpace = alignment->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    alignment->setSizePolicy(keepSpace);
    alignment->setVisible(false);
    commentRow->addWidget(alignment);
    stack->addLayout(commentRow);

    stack->addWidget(FieldStyles::divider(this));

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    stack->addLayout(m_rowsLayout);

    auto* bottom = new QHBoxLayout;
    auto* add = m_addButton = FieldStyles::borderlessButton(QStringLiteral("addEmojiTypeButton"), tr("Add type"), this);
    add->setText(tr("Add type"));
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add->setIcon(Icons::symbol(QStringLiteral("plus-circle"), palette().color(QPalette::ButtonText), symbolSize));
    connect(add, &QToolButton::clicked, this, [this] {
        QList<TypeEmojiMapping> rows = m_settings.typeEmojiMappings();
        rows.append(TypeEmojiMapping{QUuid::createUuid(), QString(), QString()});
        m_settings.setTypeEmojiMappings(rows);
    });
    bottom->addWidget(add);
    bottom->addStretch(1);
    auto* reset = m_resetButton =
        FieldStyles::borderlessButton(QStringLiteral("resetEmojiMappingsButton"), tr("Reset to defaults"), this);
    reset->setText(tr("Reset to defaults"));
    reset->setToolTip(tr("Restore the default Bug / Story / Task / Epic / Sub-task mapping."));
    // The comment emoji is deliberately left alone.
    connect(reset, &QToolButton::clicked, this,
            [this] { m_settings.setTypeEmojiMappings(Settings::defaultTypeEmojiMappings()); });
    bottom->addWidget(reset);
    stack->addLayout(bottom);

    connect(&m_settings, &Settings::typeEmojiMappingsChanged, this, &EmojiTable::syncFromSettings);
    rebuildRows();
}

EmojiTable::Row EmojiTable::makeRow(const QUuid& id)
{
    Row row;
    row.id = id;
    row.widget = new QWidget(this);
    row.widget->setObjectName(QStringLiteral("emojiRow"));
    auto* layout = new QHBoxLayout(row.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rowSpacing);

    row.type = FieldStyles::lineEdit(QStringLiteral("emojiTypeLineEdit"), tr("Issue type (e.g., Bug)"),
                                     tr("Issue type"), row.widget);
    layout->addWidget(row.type, 1);
    row.emoji = emojiField(QStringLiteral("emojiLineEdit"), QStringLiteral("\U0001F41B"), tr("Emoji"), row.widget);
    layout->addWidget(row.emoji);

    row.picker = pickerButton(row.widget);
    connect(row.picker, &QToolButton::clicked, this, [this, id] { openEmojiPicker(id); });
    layout->addWidget(row.picker);

    auto* remove = FieldStyles::borderlessButton(QStringLiteral("removeEmojiTypeButton"), tr("Remove"), row.widget);
    remove->setIcon(
        Icons::symbol(QStringLiteral("minus-circle"), palette().color(QPalette::PlaceholderText), symbolSize));
    remove->setToolTip(tr("Remove this mapping."));
    connect(remove, &QToolButton::clicked, this, [this, id] {
        QList<TypeEmojiMapping> rows = m_settings.typeEmojiMappings();
        rows.removeIf([&id](const TypeEmojiMapping& mapping) { return mapping.id == id; });
        m_settings.setTypeEmojiMappings(rows);
    });
    layout->addWidget(remove);

    QLineEdit* type = row.type;
    QLineEdit* emoji = row.emoji;
    connect(type, &QLineEdit::textEdited, this,
            [this, id, emoji](const QString& text) { editRow(id, text, emoji->text()); });
    connect(emoji, &QLineEdit::textEdited, this,
            [this, id, type](const QString& text) { editRow(id, type->text(), text); });
    return row;
}

void EmojiTable::editRow(const QUuid& id, const QString& type, const QString& emoji)
{
    QList<TypeEmojiMapping> rows = m_settings.typeEmojiMappings();
    for (auto& mapping : rows) {
        if (mapping.id == id) {
            mapping.type = type;
            mapping.emoji = emoji;
        }
    }
    m_settings.setTypeEmojiMappings(rows);
}

void EmojiTable::syncFromSettings()
{
    const QList<TypeEmojiMapping> mappings = m_settings.typeEmojiMappings();
    bool sameRows = mappings.size() == m_rows.size();
    for (qsizetype i = 0; sameRows && i < mappings.size(); ++i)
        sameRows = mappings.at(i).id == m_rows.at(i).id;
    if (!sameRows) {
        rebuildRows();
        return;
    }
    // Same rows: only refresh texts that differ, so the field being typed in keeps its caret.
    for (qsizetype i = 0; i < mappings.size(); ++i) {
        if (m_rows.at(i).type->text() != mappings.at(i).type)
            m_rows.at(i).type->setText(mappings.at(i).type);
        if (m_rows.at(i).emoji->text() != mappings.at(i).emoji)
            m_rows.at(i).emoji->setText(mappings.at(i).emoji);
    }
}

void EmojiTable::rebuildRows()
{
    // A row can go away from inside its own remove button's click: detach now, delete once the click is over.
    for (const Row& row : std::as_const(m_rows)) {
        row.widget->hide();
        row.widget->setParent(nullptr);
        row.widget->deleteLater();
    }
    m_rows.clear();
    for (const auto& mapping : m_settings.typeEmojiMappings()) {
        Row row = makeRow(mapping.id);
        row.type->setText(mapping.type);
        row.emoji->setText(mapping.emoji);
        m_rowsLayout->addWidget(row.widget);
        m_rows.append(row);
    }
    // Rows come after the buttons below them in creation order; Tab goes through them in reading order.
    QWidget* previous = m_commentPicker;
    for (const Row& row : std::as_const(m_rows)) {
        for (QWidget* next : row.widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (next->focusPolicy() & Qt::TabFocus) {
                QWidget::setTabOrder(previous, next);
                previous = next;
            }
        }
    }
    QWidget::setTabOrder(previous, m_addButton);
    QWidget::setTabOrder(m_addButton, m_resetButton);
}

EmojiPicker* EmojiTable::openEmojiPicker(const QUuid& id)
{
    QLineEdit* target = m_commentEmoji;
    QWidget* anchor = m_commentPicker;
    if (!id.isNull()) {
        target = nullptr;
        for (const Row& row : std::as_const(m_rows)) {
            if (row.id == id) {
                target = row.emoji;
                anchor = row.picker;
            }
        }
    }
    if (!target)
        return nullptr;
    target->setFocus(Qt::OtherFocusReason);
    auto* picker = new EmojiPicker(target, this);
    // The emoji arrives like typing: the same path as a keystroke in the field writes it to the settings.
    connect(picker, &EmojiPicker::chosen, target, [target] { Q_EMIT target->textEdited(target->text()); });
    picker->popUp(anchor->mapToGlobal(QPoint(0, anchor->height() + 2)));
    return picker;
}
