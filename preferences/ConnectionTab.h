// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ConnectionCheck.h"

#include <QUrl>
#include <QWidget>

class ConnectionResultLine;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class HttpClient;
class KeyringQueue;
class PreferencesHost;
class Settings;
class UrlOpener;
struct PreferencesContext;

// Which Atlassian site Orvalin talks to, as whom, and with which two tokens. The tokens are read from the
// keyring once, when the tab is built (they fill their fields when the keyring answers), and afterwards live
// only in their masked fields until saved.
class ConnectionTab final : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionTab(const PreferencesContext& context, QWidget* parent = nullptr);

    /// The host of the Atlassian account site, used in the token link and the instructions.
    static const QString accountSiteHost;
    /// The page where the user creates and revokes API tokens.
    static QUrl apiTokensPageUrl();
    static QString tokenHelpText();
    static QString confluenceTokenHelpText();
    /// The token-age line for d whole days ("Token saved today.", ...), with the rotation nudge from 80 days on.
    static QString tokenAgeText(qint64 days);

    /// Stores the trimmed token from its field (or removes it when blank) on the keyring queue; the result
    /// line shows the outcome when the keyring has answered.
    void saveToken();
    void saveConfluenceToken();
    /// Saves first, then discovers the site's cloud ID and probes the token, all off the main thread
    /// (ConnectionCheck::test); the result line shows each step.
    void testConnection();
    void testConfluenceConnection();

    /// True once both stored tokens have been read (and shown, where the user has not typed meanwhile).
    bool storedTokensLoaded() const { return m_pendingTokenReads == 0; }

Q_SIGNALS:
    /// Both keyring reads of the tab's construction have answered.
    void storedTokensShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Product = ConnectionCheck::Product;

    void addTokenSection(Product product, QVBoxLayout* stack);
    void updateTokenAgeLine();
    QLineEdit* tokenField(Product product) const;
    ConnectionResultLine* resultLine(Product product) const;
    /// Shows each line of a save or test on the product's result line.
    ConnectionCheck::ReportHandler showReport(Product product);
    void save(Product product);
    void test(Product product);

    Settings& m_settings;
    KeyringQueue& m_keyring;
    HttpClient& m_http;
    UrlOpener& m_urls;
    PreferencesHost& m_host;
    QLineEdit* m_baseUrl = nullptr;
    QPlainTextEdit* m_otherSites = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_jiraToken = nullptr;
    QLabel* m_tokenAge = nullptr;
    ConnectionResultLine* m_jiraResult = nullptr;
    QLineEdit* m_confluenceToken = nullptr;
    ConnectionResultLine* m_confluenceResult = nullptr;
    int m_pendingTokenReads = 0;
};
