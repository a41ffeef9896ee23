// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "core/KeyringQueue.h"
#include "core/PasteFormat.h"
#include "enrichment/ClipboardRestorer.h"
#include "platform/Services.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class PipelineHost;
class Settings;
struct AccountRef;

// Takes what the user copied, enriches it and writes the link; with pasteAfter, pastes it into the focused
// window and later restores the user's clipboard. One per process, made by main(); main thread only.
class Pipeline final : public QObject {
    Q_OBJECT
public:
    Pipeline(const Services& services, Settings& settings, KeyringQueue& keyring, PipelineHost& host,
             std::chrono::milliseconds restoreWindow = ClipboardRestorer::defaultWindow, QObject* parent = nullptr);

    /// Runs one trigger; returns once the work is dispatched.
    void run(bool pasteAfter);
    /// When an account is set up, opens the connection to the gateway now, so the next fetch finds it open.
    void openGatewayAhead();

    ClipboardRestorer& restorer() { return m_restorer; }

private:
    void notify(const QString& message);
    bool passesAccessibilityGate(bool pasteAfter);
    struct TokenTexts;
    void withToken(const TokenTexts& texts, bool pasteAfter, std::function<void(const QString&)> go);
    struct EarlyToken;
    void startEarlyTokenRead();
    void readToken(const QString& account, std::function<void(const KeyringQueue::TokenRead&)> done);
    void giveBackMemoryOnceQuiet();
    void deliverPaste(const QString& notifyText, bool pasteAfter);
    void deliver(const QString& displayText, const QString& url, PasteFormat format, const QString& label,
                 bool pasteAfter);
    void storeCloudId(const std::optional<QString>& discovered);
    void runJira(const JiraRef& ref, bool pasteAfter);
    void jiraCompleted(const JiraClient::FetchResult& result, const JiraRef& ref, bool pasteAfter);
    void confluenceCompleted(const ConfluenceClient::ConfluenceFetchResult& result, const ConfluenceRef& ref,
                             bool pasteAfter);
    void runConfluence(const ConfluenceRef& ref, bool pasteAfter);
    void runAccount(const AccountRef& ref, bool pasteAfter);

    Services m_services;
    Settings& m_settings;
    KeyringQueue& m_keyring;
    PipelineHost& m_host;
    ClipboardRestorer m_restorer;
    bool m_toldNoPasteRoute = false;
    std::shared_ptr<EarlyToken> m_earlyToken;
    QTimer m_quiet;
};
