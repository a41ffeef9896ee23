// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "core/KeyringQueue.h"
#include "core/PasteFormat.h"
#include "enrichment/ClipboardRestorer.h"
#include "enrichment/Detection.h"
#include "enrichment/FetchQueue.h"
#include "enrichment/Pasting.h"
#include "enrichment/RecentLinks.h"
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
struct ClientContext;
namespace Enrichment {
struct LinkList;
}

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
    /// A second after the pipeline has gone quiet, drops what a trigger read and gives freed memory back to the
    /// system (after a trigger, and once after start-up).
    void giveBackMemoryOnceQuiet();

    ClipboardRestorer& restorer() { return m_restorer; }
    /// The links written lately, for the tray's Recent menu. Kept in memory only.
    RecentLinks& recent() { return m_recent; }
    /// Pastes a link written earlier into the focused window again: no fetch, the same gates, snapshot and
    /// restore as a press.
    void repaste(const RecentLinks::Entry& entry);
    /// How many fetches of a pasted list run at the same time (tests and benchmarks change it).
    void setListParallel(int parallel) { m_listParallel = parallel; }

private:
    void notify(const QString& message);
    bool passesAccessibilityGate(bool pasteAfter);
    struct TokenTexts;
    void withToken(const TokenTexts& texts, bool pasteAfter, std::function<void(const QString&)> go);
    bool refusesReTrigger();
    struct EarlyToken;
    void startEarlyTokenRead();
    /// Leaves the fetching state and wipes the press's tokens.
    void endFetch();
    void readToken(const QString& account, std::function<void(const KeyringQueue::TokenRead&)> done);
    void deliverPaste(const QString& notifyText, bool pasteAfter, const std::optional<QString>& pastedNote,
                      const Pasting::PasteTarget& target);
    void deliver(const QString& displayText, const QString& url, PasteFormat format, const QString& label,
                 bool pasteAfter);
    void writeAndDeliver(const RecentLinks::Entry& entry, const QString& label, bool pasteAfter,
                         const std::optional<QString>& pastedNote = {});
    void storeCloudId(qsizetype site, const std::optional<QString>& discovered);
    QString namingSite(const std::optional<QString>& error, const std::optional<int>& httpStatus, qsizetype site) const;
    void runJira(const JiraRef& ref, qsizetype site, bool pasteAfter);
    void jiraCompleted(const JiraClient::FetchResult& result, const JiraRef& ref, qsizetype site, bool pasteAfter);
    void confluenceCompleted(const ConfluenceClient::ConfluenceFetchResult& result, const ConfluenceRef& ref,
                             qsizetype site, bool pasteAfter);
    void runConfluence(const ConfluenceRef& ref, qsizetype site, bool pasteAfter);
    void runAccount(const AccountRef& ref, bool pasteAfter);
    void runList(const Enrichment::LinkList& list, bool pasteAfter);
    void fetchList(const QList<Enrichment::ListedLink>& links, const QString& jiraToken, const QString& confluenceToken,
                   bool pasteAfter);
    FetchQueue::Job listJob(const Enrichment::ListedLink& link, const ClientContext& context);
    void listFetched(const QList<Enrichment::ListedLink>& links, const QList<FetchQueue::Outcome>& outcomes,
                     bool pasteAfter);

    Services m_services;
    Settings& m_settings;
    KeyringQueue& m_keyring;
    PipelineHost& m_host;
    ClipboardRestorer m_restorer;
    RecentLinks m_recent;
    int m_listParallel = FetchQueue::defaultParallel;
    bool m_toldNoPasteRoute = false;
    std::shared_ptr<EarlyToken> m_earlyToken;
    /// The tokens read for the press under way (copies sharing the read's buffer).
    QList<QString> m_pressTokens;
    QTimer m_quiet;
};
