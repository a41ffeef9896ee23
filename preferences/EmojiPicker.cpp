// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/EmojiPicker.h"

#include "preferences/FieldStyles.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// One line per emoji in the resource table: its code points in hexadecimal, a tab, its name.
QList<EmojiPicker::Entry> load()
{
    QList<EmojiPicker::Entry> table;
    QFile file(QStringLiteral(":/preferences/data/emoji.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')) || fields.size() != 2)
            continue;
        QString emoji;
        for (const QString& codePoint : fields.at(0).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const char32_t value = codePoint.toUInt(nullptr, 16);
            emoji += QString::fromUcs4(&value, 1);
        }
        table.append(EmojiPicker::Entry{emoji, fields.at(1)});
    }
    return table;
}
} // namespace

const QList<EmojiPicker::Entry>& EmojiPicker::entries()
{
    static const QList<Entry> table = load();
    return table;
}

QList<EmojiPicker::Entry> EmojiPicker::matching(const QString& query)
{
    const QStringList words = query.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<Entry> found;
    for (const Entry& entry : entries()) {
        bool all = true;
        for (const QString& word : words)
            all = all && entry.name.contains(word);
        if (all)
            found.append(entry);
    }
    return found;
}

EmojiPicker::EmojiPicker(QLineEdit* target, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_target(target), m_search(new QLineEdit(this)), m_grid(new QListWidget(this))
{
    setObjectName(QStringLiteral("emojiPicker"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(tr("Emoji picker"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    m_search->setObjectName(QStringLiteral("emojiSearchLineEdit"));
    m_search->setPlaceholderText(tr("Search by name"));
    m_search->setAccessibleName(tr("Search emoji"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);

    m_grid->setObjectName(QStringLiteral("emojiGrid"));
    m_grid->setAccessibleName(tr("Emoji"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setUniformItemSizes(true);
    m_grid->setGridSize(QSize(cellSize, cellSize));
    m_grid->setSpacing(0);
    m_grid->setWrapping(true);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFont(FieldStyles::emojiFont(20.0 / 13.0));
    m_grid->setFixedSize(columns * cellSize + 14, 5 * cellSize + 2);
    layout->addWidget(m_grid);

    connect(m_search, &QLineEdit::textChanged, this, &EmojiPicker::filter);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        QListWidgetItem* item = m_grid->currentItem() ? m_grid->currentItem() : m_grid->item(0);
        if (item)
            choose(item->text());
    });
    connect(m_grid, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { choose(item->text()); });
    connect(m_grid, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(item->text()); });
    m_search->installEventFilter(this);
    filter(QString());
}

void EmojiPicker::filter(const QString& query)
{
    m_grid->clear();
    for (const Entry& entry : matching(query)) {
        auto* item = new QListWidgetItem(entry.emoji, m_grid);
        item->setTextAlignment(Qt::AlignCenter);
        item->setToolTip(entry.name);
        item->setData(Qt::AccessibleTextRole, entry.name);
        item->setSizeHint(QSize(cellSize, cellSize));
    }
    if (m_grid->count() > 0)
        m_grid->setCurrentRow(0);
}

bool EmojiPicker::eventFilter(QObject* watched, QEvent* event)
{
    // Down from the search field goes into the grid, where the arrow keys move and Return picks.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && m_grid->count() > 0) {
            m_grid->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void EmojiPicker::popUp(const QPoint& globalPos)
{
    adjustSize();
    QPoint topLeft = globalPos;
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(topLeft);
    show();
    m_search->setFocus(Qt::PopupFocusReason);
}

void EmojiPicker::choose(const QString& emoji)
{
    if (QLineEdit* target = m_target) {
        // Typed in like a key press: it replaces a selection and lands at the caret.
        target->insert(emoji);
        target->setFocus(Qt::PopupFocusReason);
        Q_EMIT chosen(emoji);
    }
    close();
}
