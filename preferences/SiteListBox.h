// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class ConnectionResultLine;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class HttpClient;
class KeyringQueue;
class Settings;
struct PreferencesContext;

// The configured sites as a list on the Connection tab: each row its address, its kind (Cloud or Data Center),
// the products it serves and whether its tokens are stored. For the selected site the kind can be set and,
// for a Data Center site, a personal access token saved and tested per product; those tokens are kept in the
// keyring under the site's address.
class SiteListBox final : public QWidget {
    Q_OBJECT
public:
    explicit SiteListBox(const PreferencesContext& context, QWidget* parent = nullptr);

    /// What a screen reader is told for the row of the site at that index of Settings::siteURLs().
    QString rowDescription(int site) const;

private:
    void rebuild();
    void proposeKindsOfNewSites();
    void showSelected();
    void saveAndTest(bool jira);
    int selectedSite() const;

    Settings& m_settings;
    KeyringQueue& m_keyring;
    HttpClient& m_http;
    QTreeWidget* m_list = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_jiraToken = nullptr;
    QLineEdit* m_confluenceToken = nullptr;
    QPushButton* m_testJira = nullptr;
    QPushButton* m_testConfluence = nullptr;
    ConnectionResultLine* m_result = nullptr;
    /// Per site index: whether its Jira and Confluence tokens are stored (Data Center sites only).
    QMap<int, QPair<bool, bool>> m_stored;
    /// The site texts listed so far: a site added while the window is open takes the kind its address tells.
    QStringList m_known;
};
