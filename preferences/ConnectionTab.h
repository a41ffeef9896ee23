// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

class ConnectionResultLine;
class QLabel;
class QLineEdit;
class QPushButton;
class Settings;

// Which Atlassian site Orvalin talks to, as whom, and with which two tokens. The tokens are read from the
// keyring once, when the tab is built, and afterwards live only in their masked fields until saved.
class ConnectionTab final : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionTab(QWidget* parent = nullptr);
    explicit ConnectionTab(Settings& settings, QWidget* parent = nullptr);

    /// The host of the Atlassian account site, used in the token link and the instructions.
    static const QString accountSiteHost;
    /// The page where the user creates and revokes API tokens.
    static QUrl apiTokensPageUrl();
    static QString tokenHelpText();
    static QString confluenceTokenHelpText();
    /// The token-age line for d whole days ("Token saved today.", ...), with the rotation nudge from 80 days on.
    static QString tokenAgeText(qint64 days);

    void saveToken();
    void saveConfluenceToken();
    void testConnection();
    void testConfluenceConnection();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateTokenAgeLine();
    void showJiraResult(const QString& message, bool isError);
    void showConfluenceResult(const QString& message, bool isError);

    Settings& m_settings;
    QLineEdit* m_baseUrl = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_jiraToken = nullptr;
    QLabel* m_tokenAge = nullptr;
    ConnectionResultLine* m_jiraResult = nullptr;
    QLineEdit* m_confluenceToken = nullptr;
    ConnectionResultLine* m_confluenceResult = nullptr;
};
