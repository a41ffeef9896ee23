// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/PreferencesView.h"

#include "preferences/AccountTab.h"
#include "preferences/ConfluenceTab.h"
#include "preferences/ConnectionTab.h"
#include "preferences/FieldStyles.h"
#include "preferences/GeneralTab.h"
#include "preferences/Icons.h"
#include "preferences/JiraPreviewState.h"
#include "preferences/JiraTab.h"
#include "preferences/PreferencesContext.h"
#include "preferences/WindowStyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The one delegate of the sidebar: rows of the tile-and-title height, drawn by the style (fill for the selected
// tab, tint under the pointer) with a focus ring on top while the list has the keyboard.
class SidebarDelegate final : public QStyledItemDelegate {
public:
    static constexpr int rowHeight = 50;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize natural = QStyledItemDelegate::sizeHint(option, index);
        return {natural.width(), std::max(rowHeight, natural.height())};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (!(option.state & QStyle::State_HasFocus) || !(option.state & QStyle::State_Active))
            return;
        // On the accent fill of the selected row the ring is drawn in the selected text colour.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QColor ring = option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                            : option.palette.color(QPalette::Highlight);
        ring.setAlphaF(0.9);
        painter->setPen(QPen(ring, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(2, 2, -2, -4), 6, 6);
        painter->restore();
    }
};

// The content widget of a tab; the one place that knows the tab classes. The Jira and General tabs share
// preview.
QWidget* createTab(PreferencesTab tab, const PreferencesContext& context, JiraPreviewState& preview, QWidget* parent)
{
    switch (tab) {
    case PreferencesTab::general:
        return new GeneralTab(context, preview, parent);
    case PreferencesTab::jira:
        return new JiraTab(context, preview, parent);
    case PreferencesTab::confluence:
        return new ConfluenceTab(context, parent);
    case PreferencesTab::account:
        return new AccountTab(context.settings, parent);
    case PreferencesTab::connection:
        return new ConnectionTab(context, parent);
    }
    return new QWidget(parent);
}
} // namespace

namespace PreferencesTabs {

namespace {
struct Names {
    const char* title;
    const char* identifier;
};
// One entry per tab, in the order of the enumeration.
constexpr Names names[] = {
    {QT_TRANSLATE_NOOP("PreferencesView", "General"), "general"},
    {"Jira", "jira"},
    {"Confluence", "confluence"},
    {QT_TRANSLATE_NOOP("PreferencesView", "ID Links"), "account"},
    {QT_TRANSLATE_NOOP("PreferencesView", "Connection"), "connection"},
};
} // namespace

const QList<PreferencesTab>& allCases()
{
    static const QList<PreferencesTab> cases{PreferencesTab::general, PreferencesTab::jira, PreferencesTab::confluence,
                                             PreferencesTab::account, PreferencesTab::connection};
    return cases;
}

QString title(PreferencesTab tab)
{
    // The product names are names in every language; the other titles are translated.
    return QCoreApplication::translate("PreferencesView", names[static_cast<int>(tab)].title);
}

QString identifier(PreferencesTab tab)
{
    return QString::fromLatin1(names[static_cast<int>(tab)].identifier);
}

} // namespace PreferencesTabs

PreferencesView::PreferencesView(const PreferencesContext& context, QWidget* parent)
    : QWidget(parent), m_jiraPreview(new JiraPreviewState(context.settings, this))
{
    setObjectName(QStringLiteral("preferencesView"));
    setFixedSize(fixedWidth, fixedHeight);
    WindowStyle::install(this);

    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);

    m_sidebar = new QListWidget(this);
    m_sidebar->setObjectName(QStringLiteral("sidebarList"));
    m_sidebar->setAccessibleName(tr("Settings sections"));
    m_sidebar->setFixedWidth(sidebarWidth);
    m_sidebar->setItemDelegate(new SidebarDelegate(m_sidebar));
    m_sidebar->setIconSize(QSize(32, 32));
    m_sidebar->setFont(FieldStyles::uiFont(FieldStyles::labelScale));
    m_sidebar->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sidebar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sidebar->setMouseTracking(true);
    for (PreferencesTab tab : PreferencesTabs::allCases()) {
        auto* item = new QListWidgetItem(Icons::artwork(QStringLiteral("tab-") + PreferencesTabs::identifier(tab)),
                                         PreferencesTabs::title(tab), m_sidebar);
        item->setData(Qt::AccessibleTextRole, PreferencesTabs::title(tab));
    }
    split->addWidget(m_sidebar);

    m_detailPane = new QStackedWidget(this);
    m_detailPane->setObjectName(QStringLiteral("detailPane"));
    split->addWidget(m_detailPane, 1);

    // Every tab is built now, so what a tab reads once (the stored tokens, the login item) is read when
    // the window first opens, and nothing is lost when the user switches away.
    for (PreferencesTab tab : PreferencesTabs::allCases()) {
        auto* scroll = new QScrollArea(m_detailPane);
        scroll->setObjectName(PreferencesTabs::identifier(tab) + QStringLiteral("ScrollArea"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The pane scrolls to the focused control by itself; it is no Tab stop of its own.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->verticalScrollBar()->setAccessibleName(PreferencesTabs::title(tab));

        auto* page = new QWidget(scroll);
        page->setObjectName(PreferencesTabs::identifier(tab) + QStringLiteral("Page"));
        auto* pageLayout = new QVBoxLayout(page);
        const int margin = FieldStyles::contentMargin;
        pageLayout->setContentsMargins(margin, margin, margin, margin);
        pageLayout->setSpacing(0);
        QWidget* content = createTab(tab, context, *m_jiraPreview, page);
        content->setObjectName(PreferencesTabs::identifier(tab) + QStringLiteral("Section"));
        content->setAccessibleName(PreferencesTabs::title(tab));
        pageLayout->addWidget(content);
        pageLayout->addStretch(1);
        scroll->setWidget(page);
        // The scroll area's viewport shows the window colour, not the text background.
        scroll->viewport()->setBackgroundRole(QPalette::Window);
        page->setBackgroundRole(QPalette::Window);

        m_tabs.insert(tab, content);
        m_detailPane->addWidget(scroll);
    }

    m_sidebar->setCurrentRow(static_cast<int>(PreferencesTabs::allCases().indexOf(m_selectedTab)));
    m_detailPane->setCurrentIndex(m_sidebar->currentRow());
    // The selected row is the selected tab, however it was selected: a click, an arrow key, or a screen
    // reader's toggle action (which selects without moving the current row). A row is never left unselected.
    // An accessibility select may first clear the selection and then add its row, so an empty selection is
    // only put right once the event is over.
    connect(m_sidebar, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = m_sidebar->selectedItems();
        for (QListWidgetItem* item : selected) {
            const PreferencesTab tab = PreferencesTabs::allCases().at(m_sidebar->row(item));
            if (tab != m_selectedTab) {
                setSelectedTab(tab);
                return;
            }
        }
        if (selected.isEmpty()) {
            QTimer::singleShot(0, this, [this] {
                if (m_sidebar->selectedItems().isEmpty())
                    setSelectedTab(m_selectedTab);
            });
        }
    });
}

PreferencesView::~PreferencesView() = default;

void PreferencesView::setSelectedTab(PreferencesTab tab)
{
    const int row = static_cast<int>(PreferencesTabs::allCases().indexOf(tab));
    if (m_sidebar->currentRow() != row || !m_sidebar->item(row)->isSelected())
        m_sidebar->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    m_detailPane->setCurrentIndex(row);
    Q_EMIT selectedTabChanged(tab);
}

QWidget* PreferencesView::tabWidget(PreferencesTab tab) const
{
    return m_tabs.value(tab);
}
