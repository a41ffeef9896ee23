// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/AnswerCache.h"

#include <algorithm>
#include <limits>

bool AnswerCache::Answer::succeeded() const
{
    if (issue)
        return issue->summary.has_value();
    return page && page->title.has_value();
}

std::optional<int> AnswerCache::Answer::httpStatus() const
{
    return issue ? issue->httpStatus : page ? page->httpStatus : std::nullopt;
}

std::optional<qint64> AnswerCache::Answer::retryAfterSeconds() const
{
    return issue ? issue->retryAfterSeconds : page ? page->retryAfterSeconds : std::nullopt;
}

AnswerCache::AnswerCache(std::chrono::milliseconds maxAge) : m_maxAge(maxAge)
{
    m_expiry.setSingleShot(true);
    QObject::connect(&m_expiry, &QTimer::timeout, &m_expiry, [this] {
        dropExpired();
        scheduleExpiry();
    });
}

QString AnswerCache::key(const Enrichment::DetectedRef& ref, const QString& site, const QString& email)
{
    const QChar gap = u'\n';
    if (const auto* jira = std::get_if<JiraRef>(&ref))
        return QStringLiteral("issue") + gap + site + gap + email + gap + jira->key + gap +
               jira->commentId.value_or(QString());
    if (const auto* page = std::get_if<ConfluenceRef>(&ref))
        return (page->isBlog ? QStringLiteral("blog") : QStringLiteral("page")) + gap + site + gap + email + gap +
               page->pageId + gap + page->spaceKey;
    return {};
}

AnswerCache::Found AnswerCache::find(const QString& key)
{
    dropExpired();
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend())
        return {};
    if (it->running)
        return {State::running, std::nullopt, 0};
    return {State::fresh, it->answer, it->fetched.elapsed()};
}

void AnswerCache::started(const QString& key)
{
    Entry& entry = m_entries[key];
    entry.running = true;
    entry.answer.reset();
}

void AnswerCache::finished(const QString& key, const Answer& answer)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->running)
        return;
    QList<Waiter> waiters = std::exchange(it->waiters, {});
    if (answer.succeeded()) {
        it->running = false;
        it->answer = answer;
        it->fetched.start();
        // The oldest answers give way to the newest.
        while (size() > maxAnswers) {
            auto oldest = m_entries.end();
            for (auto candidate = m_entries.begin(); candidate != m_entries.end(); ++candidate) {
                if (candidate->answer &&
                    (oldest == m_entries.end() || candidate->fetched.elapsed() > oldest->fetched.elapsed()))
                    oldest = candidate;
            }
            m_entries.erase(oldest);
        }
        scheduleExpiry();
        tell(std::move(waiters), answer);
        return;
    }
    m_entries.erase(it);
    tell(std::move(waiters), std::nullopt);
}

void AnswerCache::cancel(const QString& key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->running)
        return;
    QList<Waiter> waiters = std::move(it->waiters);
    m_entries.erase(it);
    tell(std::move(waiters), std::nullopt);
}

void AnswerCache::wait(const QString& key, Waiter waiter)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->running) {
        waiter(std::nullopt);
        return;
    }
    it->waiters.append(std::move(waiter));
}

void AnswerCache::clear()
{
    QList<Waiter> waiters;
    for (Entry& entry : m_entries)
        waiters += std::move(entry.waiters);
    m_entries.clear();
    m_entries.squeeze();
    m_expiry.stop();
    tell(std::move(waiters), std::nullopt);
}

qsizetype AnswerCache::size() const
{
    return std::count_if(m_entries.cbegin(), m_entries.cend(), [](const Entry& entry) { return entry.answer; });
}

void AnswerCache::dropExpired()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->answer && it->fetched.elapsed() > m_maxAge.count())
            it = m_entries.erase(it);
        else
            ++it;
    }
    if (m_entries.isEmpty())
        m_entries.squeeze();
}

// One timer for the answer that expires next; none once no answer is kept.
void AnswerCache::scheduleExpiry()
{
    qint64 next = std::numeric_limits<qint64>::max();
    for (const Entry& entry : std::as_const(m_entries)) {
        if (entry.answer)
            next = std::min(next, m_maxAge.count() - entry.fetched.elapsed());
    }
    if (next == std::numeric_limits<qint64>::max()) {
        m_expiry.stop();
        return;
    }
    m_expiry.start(int(std::max<qint64>(next + 1, 0)));
}

void AnswerCache::tell(QList<Waiter> waiters, const std::optional<Answer>& answer)
{
    for (const Waiter& waiter : waiters)
        waiter(answer);
}
