// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ConnectionCheck.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class HttpClient;
class KeyringQueue;
class PreferencesHost;
class Settings;
class UrlOpener;
struct PreferencesContext;

// The status line under a token's buttons: a green check or an orange warning symbol and a message that wraps
// instead of being cut off.
class ConnectionResultLine final : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionResultLine(QWidget* parent = nullptr);

    /// Shows the message with the symbol for its kind; an empty message hides the line.
    void setResult(const QString& message, bool isError);
    QString message() const;
    bool isError() const { return m_isError; }

Q_SIGNALS:
    /// Every result shown, in order (a test follows the whole sequence of a save or a connection test).
    void resultShown(const QString& message, bool isError);

private:
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    bool m_isError = false;
};

// Which Atlassian site Orvalin talks to, as whom, and with which two tokens. The tokens are read from the
// keyring once, when the tab is built (they fill their fields when the keyring answers), and afterwards live
// only in their masked fields until saved.
class ConnectionTab final : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionTab(const PreferencesContext& context, QWidget* parent = nullptr);

    /// True once both stored tokens have been read (and shown, where the user has not typed meanwhile).
    bool storedTokensLoaded() const { return m_pendingTokenReads == 0; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Product = ConnectionCheck::Product;

    void addTokenSection(Product product, QVBoxLayout* stack);
    void updateTokenAgeLine();
    /// Shows each line of a save or test on the product's result line.
    ConnectionCheck::ReportHandler showReport(Product product);
    /// Stores the trimmed token from its field (or removes it when blank) on the keyring queue; the result
    /// line shows the outcome when the keyring has answered.
    void save(Product product);
    /// Saves first, then discovers the site's cloud ID and probes the token, all off the main thread
    /// (ConnectionCheck::test); the result line shows each step.
    void test(Product product);

    Settings& m_settings;
    KeyringQueue& m_keyring;
    HttpClient& m_http;
    UrlOpener& m_urls;
    PreferencesHost& m_host;
    QLineEdit* m_jiraToken = nullptr;
    QLabel* m_tokenAge = nullptr;
    ConnectionResultLine* m_jiraResult = nullptr;
    QLineEdit* m_confluenceToken = nullptr;
    ConnectionResultLine* m_confluenceResult = nullptr;
    int m_pendingTokenReads = 0;
};
