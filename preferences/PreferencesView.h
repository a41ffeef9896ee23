// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

// The five tabs of the Preferences window, in sidebar order.
enum class PreferencesTab { general, jira, confluence, account, connection };

namespace PreferencesTabs {
/// Every tab in sidebar order.
const QList<PreferencesTab>& allCases();
/// The title shown in the sidebar ("General", "Jira", "Confluence", "ID Links", "Connection").
QString title(PreferencesTab tab);
/// A short lower-case name for object names and file names ("general", ..., "account", "connection"); the
/// sidebar tile is the resource icon "tab-" + identifier, a light tile with a darker glyph of the same hue.
QString identifier(PreferencesTab tab);
} // namespace PreferencesTabs

class JiraPreviewState;
class QListWidget;
class QStackedWidget;
struct PreferencesContext;

// The whole content of the Preferences window: a sidebar of the five tabs and a scrolling detail pane.
// Every tab's widgets are built once, with the view, and kept while another tab is shown, so typed text,
// fetched previews and scroll positions survive tab switches and closing the window (the shell keeps the
// window). Tabs edit the Settings they were handed directly; there is no apply step. The sidebar is a list: a click or
// the arrow keys choose the tab, and a screen reader hears which tab is selected.
class PreferencesView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 720;
    static constexpr int fixedHeight = 520;
    static constexpr int sidebarWidth = 220;

    explicit PreferencesView(const PreferencesContext& context, QWidget* parent = nullptr);
    ~PreferencesView() override;

    PreferencesTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(PreferencesTab tab);

    /// The content widget of a tab (the same object for the life of the view).
    QWidget* tabWidget(PreferencesTab tab) const;
    /// The sidebar: one row per tab, in sidebar order.
    QListWidget* sidebar() const { return m_sidebar; }
    /// The Jira preview shared by the Jira and General tabs.
    JiraPreviewState* jiraPreview() const { return m_jiraPreview; }

Q_SIGNALS:
    void selectedTabChanged(PreferencesTab tab);

private:
    JiraPreviewState* m_jiraPreview;
    QListWidget* m_sidebar = nullptr;
    QStackedWidget* m_detailPane = nullptr;
    QHash<PreferencesTab, QWidget*> m_tabs;
    PreferencesTab m_selectedTab = PreferencesTab::general;
};
