// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ConnectionCheck.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class HttpClient;
class KeyringQueue;
class PreferencesHost;
class Settings;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Product = ConnectionCheck::Product;

    void addTokenSection(Product product, QVBoxLayout* stack);
    void loadStoredToken(Product product, QLineEdit* field);
    void updateTokenAgeLine();

    Settings& m_settings;
    KeyringQueue& m_keyring;
    HttpClient& m_http;
    PreferencesHost& m_host;
    QLabel* m_tokenAge = nullptr;
    int m_pendingTokenReads = 0;
    QList<QPair<Product, QLineEdit*>> m_tokenFields;
    /// Set when the window closed and the fields' tokens were dropped.
    bool m_tokensDropped = false;
    QPointer<QWidget> m_watched;
    bool m_watchedShown = false;
};
