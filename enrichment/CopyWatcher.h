// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enrichment/AnswerCache.h"
#include "enrichment/Detection.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class HttpClient;
class KeyringQueue;
class Pasteboard;
class Settings;
struct ClientContext;
struct PasteboardItem;

// Most of what a press waits for is the server's answer, and a link is nearly always copied a second or more
// before the key is pressed. So when another program copies, the copy is read (off the main thread, capped) and
// searched as the press would search it; each link of a configured site is fetched at once, exactly as the press
// would fetch it, and its answer kept for the press. It never does more than the press would: no keyring prompt
// (the token is used only when the keyring gives it without asking), one fetch per link at a time, a few at once,
// nothing while a rate limit lasts, and a new copy cancels what the old one still had running. Main thread only.
class CopyWatcher final : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const AnswerCache::Answer&)>;
    /// Fetches one link's answer as the press does (discovering the cloud ID when context has none); done runs
    /// once on the main thread.
    using Fetch = std::function<void(const ClientContext& context, const Enrichment::ListedLink& link, Done done)>;

    /// How much of each flavour of a copy is read.
    static constexpr qsizetype maxCopyBytes = 256 * 1024;
    /// How many fetches on copy run at the same time, as for a pasted list.
    static constexpr int parallel = 6;
    /// How long fetching on copy pauses after a rate-limit answer that names no time.
    static constexpr int defaultPauseSeconds = 60;

    CopyWatcher(Pasteboard& pasteboard, Settings& settings, KeyringQueue& keyring, HttpClient& http,
                AnswerCache& answers, Fetch fetch, QObject* parent = nullptr);

    /// Cancels what runs and drops what is kept (the switch went off).
    void stop();
    /// A press began: it reads the clipboard itself, so a copy still being read is not fetched as well (the
    /// fetches already running go on, for the press to wait for).
    void pressBegan();
    /// The fetches on copy whose answer has not come yet (those cancelled included).
    qsizetype inFlight() const { return m_inFlight.size(); }

private:
    struct Job {
        QString key;
        QString label;
        Enrichment::ListedLink link;
        QString token;
    };
    struct Running {
        QString label;
        qsizetype site = 0;
        bool wanted = true;
    };

    void copied();
    void startRead();
    void inspect(const PasteboardItem& item);
    void cancelAllBut(const QStringList& keep);
    void withTokens(QList<Job> jobs);
    void pump();
    void landed(const QString& key, const AnswerCache::Answer& answer);
    void wipeTokensOnceIdle();

    Pasteboard& m_pasteboard;
    Settings& m_settings;
    KeyringQueue& m_keyring;
    HttpClient& m_http;
    AnswerCache& m_answers;
    Fetch m_fetch;

    bool m_reading = false;
    bool m_copiedWhileReading = false;
    bool m_readOvertaken = false;
    /// Moves with every copy, so that a token read for an older one is not used for its links.
    quint64 m_copy = 0;
    QList<Job> m_queue;
    QHash<QString, Running> m_inFlight;
    QDeadlineTimer m_pausedUntil;
    /// The tokens read for fetches on copy, wiped once none of those fetches is queued or running.
    QList<QString> m_tokens;
};
