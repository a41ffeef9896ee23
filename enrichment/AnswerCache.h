// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "enrichment/Detection.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// The answers fetched when a link was copied, kept for the press that usually follows a second or two later.
// Only server answers are kept, never rendered text, so a template changed in between still applies; a failed
// fetch is never kept, so the press fetches again and tells its own error. Entries are few and short-lived:
// at most maxAnswers, none older than the maximum age, and nothing at all (not even a timer) once they are
// gone. Main thread only.
class AnswerCache final {
public:
    /// What one link's fetch brought back: the issue's answer, or the page's with the page as it was found
    /// (a link without its space learns the space's key on the way).
    struct Answer {
        std::optional<JiraClient::FetchResult> issue;
        std::optional<ConfluenceClient::ConfluenceFetchResult> page;
        ConfluenceRef foundPage;

        /// Whether it holds what the press renders (a summary or a title).
        bool succeeded() const;
        std::optional<int> httpStatus() const;
        std::optional<qint64> retryAfterSeconds() const;
    };
    /// Runs once with the answer, or with nothing when the fetch failed or was cancelled.
    using Waiter = std::function<void(const std::optional<Answer>&)>;

    enum class State { none, fresh, running };
    struct Found {
        State state = State::none;
        std::optional<Answer> answer;
        /// How long ago the answer came (fresh only).
        qint64 ageMs = 0;
    };

    static constexpr qsizetype maxAnswers = 50;
    static constexpr std::chrono::milliseconds defaultMaxAge{60000};

    explicit AnswerCache(std::chrono::milliseconds maxAge = defaultMaxAge);

    /// The key of one link's answer: the same link on the same site with the same account.
    static QString key(const Enrichment::DetectedRef& ref, const QString& site, const QString& email);

    Found find(const QString& key);
    /// A fetch for key begins; until it ends, find() says running.
    void started(const QString& key);
    /// The fetch for key ended: a successful answer is kept, anything else dropped; waiters are told either way.
    void finished(const QString& key, const Answer& answer);
    /// The fetch for key no longer counts: waiters are told there is no answer.
    void cancel(const QString& key);
    /// Runs waiter once the running fetch for key ends (at once, with nothing, when none runs).
    void wait(const QString& key, Waiter waiter);
    /// Drops every answer and cancels every running fetch.
    void clear();
    /// How many answers are kept (running fetches not counted).
    qsizetype size() const;

private:
    struct Entry {
        std::optional<Answer> answer;
        QElapsedTimer fetched;
        bool running = false;
        QList<Waiter> waiters;
    };
    void dropExpired();
    void scheduleExpiry();
    void tell(QList<Waiter> waiters, const std::optional<Answer>& answer);

    std::chrono::milliseconds m_maxAge;
    QHash<QString, Entry> m_entries;
    QTimer m_expiry;
};
