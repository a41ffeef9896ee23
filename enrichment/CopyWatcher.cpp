// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/CopyWatcher.h"

#include "atlassian/ClientContext.h"
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "core/SiteKind.h"
#include "enrichment/CopiedText.h"
#include "enrichment/LinkList.h"
#include "platform/Pasteboard.h"
#include "platform/SecretMemory.h"

#include <QPointer>

namespace {

QString labelOf(const Enrichment::DetectedRef& ref)
{
    if (const auto* jira = std::get_if<JiraRef>(&ref))
        return jira->key;
    if (const auto* page = std::get_if<ConfluenceRef>(&ref))
        return QStringLiteral("confluence page ") + page->pageId;
    return {};
}

} // namespace

CopyWatcher::CopyWatcher(Pasteboard& pasteboard, Settings& settings, KeyringQueue& keyring, HttpClient& http,
                         AnswerCache& answers, Fetch fetch, QObject* parent)
    : QObject(parent), m_pasteboard(pasteboard), m_settings(settings), m_keyring(keyring), m_http(http),
      m_answers(answers), m_fetch(std::move(fetch))
{
    if (!pasteboard.seesCopies()) {
        if (settings.fetchOnCopy())
            log(QStringLiteral("copy: fetching on copy isn't available on this desktop; titles are fetched at the "
                               "press"));
        return;
    }
    pasteboard.watchCopies([this] { copied(); });
    connect(&settings, &Settings::fetchOnCopyChanged, this, [this] {
        if (!m_settings.fetchOnCopy())
            stop();
    });
}

void CopyWatcher::stop()
{
    ++m_copy;
    cancelAllBut({});
    m_answers.clear();
    wipeTokensOnceIdle();
}

void CopyWatcher::pressBegan()
{
    if (m_reading && !m_copiedWhileReading)
        m_readOvertaken = true;
}

void CopyWatcher::copied()
{
    if (!m_settings.fetchOnCopy())
        return;
    ++m_copy;
    // One read at a time: a copy made while the last one is read replaces it, and only the newest is read.
    if (m_reading) {
        m_copiedWhileReading = true;
        m_readOvertaken = false;
        return;
    }
    startRead();
}

void CopyWatcher::startRead()
{
    m_reading = true;
    QPointer<CopyWatcher> self(this);
    m_pasteboard.readCopy(maxCopyBytes, [self](const PasteboardItem& item) {
        if (!self)
            return;
        self->m_reading = false;
        if (std::exchange(self->m_copiedWhileReading, false)) {
            self->m_readOvertaken = false;
            self->startRead();
            return;
        }
        if (!std::exchange(self->m_readOvertaken, false) && self->m_settings.fetchOnCopy())
            self->inspect(item);
    });
}

void CopyWatcher::inspect(const PasteboardItem& item)
{
    // The same search as the press: a list of links first, else the first link among the candidates.
    const QStringList sites = m_settings.siteURLs();
    CopiedText copied(item);
    QList<Enrichment::ListedLink> links;
    const std::optional<QString> text = copied.stringForType(PasteboardType::string);
    if (std::optional<Enrichment::LinkList> list = text ? Enrichment::linkList(*text, sites) : std::nullopt)
        links = list->links;
    else if (std::optional<Enrichment::ListedLink> found =
                 Enrichment::detectRefOnSites(copied, sites, m_settings.accountBaseURL()))
        links = {*found};
    // An ID needs no network; nothing else is fetched.
    links.removeIf([](const Enrichment::ListedLink& link) { return std::holds_alternative<AccountRef>(link.ref); });
    // A company server's link waits for the press, which reads that site's own token: the account's Cloud
    // tokens read here never go to another server.
    links.removeIf([this](const Enrichment::ListedLink& link) {
        return m_settings.kindOfSite(link.site) == SiteKind::dataCenter;
    });
    links = links.mid(0, Enrichment::maxListLinks);

    const QString email = m_settings.email();
    QStringList keys;
    for (const Enrichment::ListedLink& link : std::as_const(links))
        keys.append(AnswerCache::key(link.ref, sites.value(link.site), email));
    cancelAllBut(keys);
    if (links.isEmpty())
        return;
    if (email.isEmpty()) {
        log(QStringLiteral("copy: no email configured; nothing fetched on copy"));
        return;
    }
    if (!m_pausedUntil.hasExpired()) {
        log(QStringLiteral("copy: rate-limited; nothing fetched on copy for another %1 s")
                .arg((m_pausedUntil.remainingTime() + 999) / 1000));
        return;
    }

    QList<Job> jobs;
    for (qsizetype i = 0; i < links.size(); ++i) {
        const QString& key = keys.at(i);
        const QString label = labelOf(links.at(i).ref);
        if (const auto running = m_inFlight.find(key); running != m_inFlight.end()) {
            // Still on its way from a copy before: it counts again instead of starting a second fetch.
            if (!running->wanted) {
                running->wanted = true;
                m_answers.started(key);
            }
            continue;
        }
        const AnswerCache::State state = m_answers.find(key).state;
        if (state != AnswerCache::State::none)
            continue;
        m_answers.started(key);
        jobs.append({key, label, links.at(i), QString()});
    }
    if (jobs.isEmpty())
        return;
    log(links.size() == 1 ? QStringLiteral("copy: fetching %1 on copy").arg(labelOf(links.front().ref))
                          : QStringLiteral("copy: fetching a list of %1 links on copy").arg(links.size()));
    withTokens(std::move(jobs));
}

// Cancels what is queued or running for links not in keep.
void CopyWatcher::cancelAllBut(const QStringList& keep)
{
    QList<Job> kept;
    for (const Job& job : std::as_const(m_queue)) {
        if (keep.contains(job.key))
            kept.append(job);
        else
            m_answers.cancel(job.key);
    }
    m_queue = kept;
    for (auto it = m_inFlight.begin(); it != m_inFlight.end(); ++it) {
        if (it->wanted && !keep.contains(it.key())) {
            it->wanted = false;
            m_answers.cancel(it.key());
        }
    }
}

// Each product's token, only as the keyring gives it without asking; where it doesn't, that product's links
// are left to the press, which reads the token as it always does.
void CopyWatcher::withTokens(QList<Job> jobs)
{
    struct Tokens {
        std::optional<QString> jira;
        std::optional<QString> confluence;
    };
    bool jira = false;
    bool confluence = false;
    for (const Job& job : std::as_const(jobs)) {
        jira = jira || std::holds_alternative<JiraRef>(job.link.ref);
        confluence = confluence || std::holds_alternative<ConfluenceRef>(job.link.ref);
    }
    const quint64 copy = m_copy;
    const auto go = [this, jobs, copy](const Tokens& tokens) {
        for (Job job : jobs) {
            const bool isJira = std::holds_alternative<JiraRef>(job.link.ref);
            const std::optional<QString>& token = isJira ? tokens.jira : tokens.confluence;
            // Cancelled meanwhile by a newer copy (or by the switch).
            if (m_answers.find(job.key).state != AnswerCache::State::running || m_inFlight.contains(job.key))
                continue;
            if (!token || copy != m_copy) {
                m_answers.cancel(job.key);
                continue;
            }
            job.token = *token;
            m_queue.append(job);
        }
        pump();
        wipeTokensOnceIdle();
    };
    const auto readQuietly = [this](const QString& account, const QString& product,
                                    std::function<void(const std::optional<QString>&)> done) {
        m_keyring.loadTokenWithoutPrompt(account, this, [this, product, done](const KeyringQueue::TokenRead& read) {
            if (read.status == KeyringQueue::TokenRead::Status::found && !read.token.isEmpty()) {
                m_tokens.append(read.token);
                done(read.token);
                return;
            }
            log(QStringLiteral("copy: the keyring gave no %1 token without asking; the press reads it").arg(product));
            done(std::nullopt);
        });
    };
    const auto thenConfluence = [readQuietly, confluence, go](const std::optional<QString>& jiraToken) {
        if (!confluence) {
            go({jiraToken, std::nullopt});
            return;
        }
        readQuietly(AppInfo::keychainAccountConfluence, QStringLiteral("Confluence"),
                    [go, jiraToken](const std::optional<QString>& token) {
                        go({jiraToken, token});
                    });
    };
    if (jira)
        readQuietly(AppInfo::keychainAccount, QStringLiteral("Jira"), thenConfluence);
    else
        thenConfluence(std::nullopt);
}

void CopyWatcher::pump()
{
    for (qsizetype i = 0; i < m_queue.size() && m_inFlight.size() < parallel;) {
        const Job job = m_queue.at(i);
        ClientContext context = ClientContext::captureSite(m_settings, m_http, job.link.site, job.token);
        // A site whose cloud ID is still unknown is looked up by one fetch, not by each of its links at once.
        const bool discovering = context.cloudId.isEmpty() &&
                                 std::any_of(m_inFlight.cbegin(), m_inFlight.cend(),
                                             [&job](const Running& running) { return running.site == job.link.site; });
        if (discovering) {
            ++i;
            continue;
        }
        m_queue.removeAt(i);
        m_inFlight.insert(job.key, {job.label, job.link.site, true});
        QPointer<CopyWatcher> self(this);
        const QString key = job.key;
        m_fetch(context, job.link, [self, key](const AnswerCache::Answer& answer) {
            if (self)
                self->landed(key, answer);
        });
    }
}

void CopyWatcher::landed(const QString& key, const AnswerCache::Answer& answer)
{
    const Running running = m_inFlight.take(key);
    if (answer.httpStatus() == 429) {
        const qint64 seconds = std::max<qint64>(1, answer.retryAfterSeconds().value_or(defaultPauseSeconds));
        m_pausedUntil = QDeadlineTimer(seconds * 1000);
        log(QStringLiteral("copy: rate-limited (HTTP 429); no fetching on copy for %1 s").arg(seconds));
        for (const Job& job : std::as_const(m_queue))
            m_answers.cancel(job.key);
        m_queue.clear();
    }
    if (running.wanted) {
        if (answer.succeeded())
            log(QStringLiteral("copy: answer for %1 fetched on copy").arg(running.label));
        else if (answer.httpStatus() != 429)
            log(QStringLiteral("copy: fetch on copy failed for %1; the press fetches it again").arg(running.label));
        m_answers.finished(key, answer);
    }
    pump();
    wipeTokensOnceIdle();
}

// As for a press: the token's buffer, shared by every copy the fetches made, is wiped once they are all over.
void CopyWatcher::wipeTokensOnceIdle()
{
    if (!m_queue.isEmpty() || !m_inFlight.isEmpty())
        return;
    for (QString& token : m_tokens)
        SecretMemory::wipeShared(token);
    m_tokens.clear();
}
