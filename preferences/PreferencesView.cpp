// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/PreferencesView.h"

#include "preferences/FieldStyles.h"
#include "preferences/JiraPreviewState.h"
#include "preferences/PreferencesContext.h"
#include "preferences/PreferencesTabFactory.h"
#include "preferences/SidebarRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

PreferencesView::PreferencesView(const PreferencesContext& context, QWidget* parent)
    : QWidget(parent), m_jiraPreview(new JiraPreviewState(context.settings, this))
{
    setObjectName(QStringLiteral("preferencesView"));
    setFixedSize(fixedWidth, fixedHeight);

    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);

    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setFixedWidth(sidebarWidth);
    auto* rows = new QVBoxLayout(sidebar);
    rows->setContentsMargins(9, 10, 9, 0);
    rows->setSpacing(2);
    for (PreferencesTab tab : PreferencesTabs::allCases()) {
        auto* row = new SidebarRow(tab, sidebar);
        m_rows.insert(tab, row);
        rows->addWidget(row);
        connect(row, &SidebarRow::clicked, this, [this, tab] { setSelectedTab(tab); });
        connect(row, &SidebarRow::entered, this, &PreferencesView::rowEntered);
        connect(row, &SidebarRow::left, this, &PreferencesView::rowLeft);
    }
    rows->addStretch(1);
    split->addWidget(sidebar);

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
        m_scrollBars.append(scroll->verticalScrollBar());

        auto* page = new QWidget(scroll);
        page->setObjectName(PreferencesTabs::identifier(tab) + QStringLiteral("Page"));
        auto* pageLayout = new QVBoxLayout(page);
        const int margin = FieldStyles::contentMargin;
        pageLayout->setContentsMargins(margin, margin, margin, margin);
        pageLayout->setSpacing(0);
        QWidget* content = PreferencesTabFactory::create(tab, context, *m_jiraPreview, page);
        if (content->objectName().isEmpty())
            content->setObjectName(PreferencesTabs::identifier(tab) + QStringLiteral("Section"));
        pageLayout->addWidget(content);
        pageLayout->addStretch(1);
        scroll->setWidget(page);
        // The scroll area's viewport shows the window colour, not the text background.
        scroll->viewport()->setBackgroundRole(QPalette::Window);
        page->setBackgroundRole(QPalette::Window);

        m_tabs.insert(tab, content);
        m_detailPane->addWidget(scroll);
    }

    styleScrollBars();
    m_rows.value(m_selectedTab)->setSelected(true);
    m_detailPane->setCurrentIndex(static_cast<int>(PreferencesTabs::allCases().indexOf(m_selectedTab)));
}

PreferencesView::~PreferencesView() = default;

void PreferencesView::setSelectedTab(PreferencesTab tab)
{
    if (tab == m_selectedTab)
        return;
    m_rows.value(m_selectedTab)->setSelected(false);
    m_selectedTab = tab;
    m_rows.value(tab)->setSelected(true);
    m_detailPane->setCurrentIndex(static_cast<int>(PreferencesTabs::allCases().indexOf(tab)));
    Q_EMIT selectedTabChanged(tab);
}

QWidget* PreferencesView::tabWidget(PreferencesTab tab) const
{
    return m_tabs.value(tab);
}

SidebarRow* PreferencesView::sidebarRow(PreferencesTab tab) const
{
    return m_rows.value(tab);
}

void PreferencesView::rowEntered(PreferencesTab tab)
{
    setHoveredTab(tab);
}

void PreferencesView::rowLeft(PreferencesTab tab)
{
    // Enter and leave of neighbouring rows can arrive in either order: a leave only clears its own hover.
    if (m_hoveredTab == tab)
        setHoveredTab(std::nullopt);
}

void PreferencesView::setHoveredTab(std::optional<PreferencesTab> tab)
{
    if (m_hoveredTab == tab)
        return;
    if (m_hoveredTab)
        m_rows.value(*m_hoveredTab)->setHovered(false);
    m_hoveredTab = tab;
    if (tab)
        m_rows.value(*tab)->setHovered(true);
    Q_EMIT hoveredTabChanged();
}

void PreferencesView::styleScrollBars()
{
    // The desktop style draws the scroll bar's handle in the light button colour over a darker groove. A
    // tab only a little taller than the pane gets a handle that fills almost the whole track, so the one
    // dark thing left, the groove's last strip at the bottom, read as a thumb parked at the end while the
    // page showed its top. Here the track is left clear and the handle is the one drawn, darker shape.
    const QColor text = palette().color(QPalette::WindowText);
    auto rgba = [&text](qreal alpha) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(text.red())
            .arg(text.green())
            .arg(text.blue())
            .arg(static_cast<int>(alpha * 255));
    };
    const QString sheet =
        QStringLiteral("QScrollBar:vertical { background: transparent; width: %1px; margin: 0; border: none; }"
                       "QScrollBar::handle:vertical { background: %2; min-height: 32px; border-radius: 3px;"
                       " margin: 3px 3px 3px 3px; }"
                       "QScrollBar::handle:vertical:hover { background: %3; }"
                       "QScrollBar::handle:vertical:pressed { background: %4; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(scrollBarWidth)
            .arg(rgba(0.32), rgba(0.48), rgba(0.6));
    for (QScrollBar* bar : std::as_const(m_scrollBars))
        bar->setStyleSheet(sheet);
}

void PreferencesView::changeEvent(QEvent* event)
{
    // The handle is tinted from the text colour, so a switch between light and dark palettes re-tints it.
    if (event->type() == QEvent::PaletteChange)
        styleScrollBars();
    QWidget::changeEvent(event);
}

void PreferencesView::paintEvent(QPaintEvent*)
{
    // The sidebar sits on a faintly tinted panel with a hairline towards the detail pane.
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    const qreal k = window.lightnessF() < 0.5 ? 0.05 : 0.035;
    const QColor tint =
        QColor::fromRgbF(window.redF() * (1 - k) + text.redF() * k, window.greenF() * (1 - k) + text.greenF() * k,
                         window.blueF() * (1 - k) + text.blueF() * k);
    painter.fillRect(QRect(0, 0, sidebarWidth, height()), tint);
    QColor line = text;
    line.setAlphaF(0.12);
    painter.fillRect(QRect(sidebarWidth - 1, 0, 1, height()), line);
}
