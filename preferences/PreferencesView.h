// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/PreferencesTab.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class JiraPreviewState;
class QScrollBar;
class QStackedWidget;
class SidebarRow;
struct PreferencesContext;

// The whole content of the Preferences window: a sidebar of the five tabs and a scrolling detail pane.
// Every tab's widgets are built once, with the view, and kept while another tab is shown, so typed text,
// fetched previews and scroll positions survive tab switches and closing the window (the shell keeps the
// window). Tabs edit the Settings they were handed directly; there is no apply step.
class PreferencesView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 720;
    static constexpr int fixedHeight = 520;
    static constexpr int sidebarWidth = 220;
    /// Width of the detail pane's scroll bar: a slim handle on a clear track.
    static constexpr int scrollBarWidth = 12;

    explicit PreferencesView(const PreferencesContext& context, QWidget* parent = nullptr);
    ~PreferencesView() override;

    PreferencesTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(PreferencesTab tab);
    std::optional<PreferencesTab> hoveredTab() const { return m_hoveredTab; }

    /// The content widget of a tab (the same object for the life of the view).
    QWidget* tabWidget(PreferencesTab tab) const;
    SidebarRow* sidebarRow(PreferencesTab tab) const;
    /// The Jira preview shared by the Jira and General tabs.
    JiraPreviewState* jiraPreview() const { return m_jiraPreview; }

Q_SIGNALS:
    void selectedTabChanged(PreferencesTab tab);
    void hoveredTabChanged();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rowEntered(PreferencesTab tab);
    void rowLeft(PreferencesTab tab);
    void setHoveredTab(std::optional<PreferencesTab> tab);
    void styleScrollBars();

    JiraPreviewState* m_jiraPreview;
    QStackedWidget* m_detailPane = nullptr;
    QHash<PreferencesTab, SidebarRow*> m_rows;
    QHash<PreferencesTab, QWidget*> m_tabs;
    QList<QScrollBar*> m_scrollBars;
    PreferencesTab m_selectedTab = PreferencesTab::general;
    std::optional<PreferencesTab> m_hoveredTab;
};
