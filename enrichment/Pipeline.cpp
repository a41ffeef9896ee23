// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Pipeline.h"

#include "atlassian/AccountClient.h"
#include "atlassian/ClientContext.h"
#include "atlassian/ConfluenceClient.h"
#include "atlassian/DataCenterClient.h"
#include "atlassian/JiraClient.h"
#include "atlassian/LinkForms.h"
#include "atlassian/SiteHost.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/KeyringQueue.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "enrichment/Clipboard.h"
#include "enrichment/ClipboardFlavours.h"
#include "enrichment/Detection.h"
#include "enrichment/LinkList.h"
#include "enrichment/Notify.h"
#include "enrichment/Pasting.h"
#include "enrichment/PipelineHost.h"
#include "enrichment/Templates.h"
#include "platform/FreedMemory.h"
#include "platform/HttpClient.h"
#include "platform/KeyInjector.h"
#include "platform/Pasteboard.h"
#include "platform/SecretMemory.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QUrl>

namespace {

QString typeLabel(const ConfluenceRef& ref)
{
    return ref.isBlog ? QStringLiteral("Blog") : QStringLiteral("Page");
}

// A page link without its space (the view action, a short link): the page's answer names the space by id,
// and one more request turns that into the key the template and the page's own link need. Runs on any
// thread; done runs once, on whatever thread the last answer arrives.
using PageDone = std::function<void(const ConfluenceClient::ConfluenceFetchResult&, const ConfluenceRef&)>;

// A link that names its content only by id (the view action, a short link) may be of a page or of a blog post,
// which live in two collections: the pages collection is asked first, and on "not found" the blog posts. Both
// need the same scope. done gets the answer and the link with its type as found.
void fetchOfEitherType(const ClientContext& context, const ConfluenceRef& ref, PageDone done)
{
    ConfluenceClient::fetchPage(
        context, ref.pageId, ref.isBlog, [context, ref, done](const ConfluenceClient::ConfluenceFetchResult& result) {
            if (!ref.spaceKey.isEmpty() || ref.isBlog || result.httpStatus != 404) {
                done(result, ref);
                return;
            }
            ClientContext blogContext = context;
            if (result.discoveredCloudId)
                blogContext.cloudId = *result.discoveredCloudId;
            ConfluenceRef blogPost = ref;
            blogPost.isBlog = true;
            ConfluenceClient::fetchPage(blogContext, ref.pageId, true,
                                        [result, blogPost, done](const ConfluenceClient::ConfluenceFetchResult& blog) {
                                            ConfluenceClient::ConfluenceFetchResult found = blog;
                                            if (!found.discoveredCloudId)
                                                found.discoveredCloudId = result.discoveredCloudId;
                                            // Neither collection has it: the page's "not found" is the answer.
                                            if (blog.httpStatus == 404) {
                                                done(result, blogPost);
                                                return;
                                            }
                                            done(found, blogPost);
                                        });
        });
}

void fetchPageWithSpace(const ClientContext& context, const ConfluenceRef& ref, PageDone done)
{
    // A Data Center answer names the space by its key, and a link by id is one request whatever its type.
    if (context.dataCenter) {
        DataCenterClient::fetchPage(
            context, ref, [ref, done](const ConfluenceClient::ConfluenceFetchResult& result) { done(result, ref); });
        return;
    }
    fetchOfEitherType(
        context, ref, [context, done](const ConfluenceClient::ConfluenceFetchResult& result, const ConfluenceRef& ref) {
            if (!ref.spaceKey.isEmpty() || !result.title || !result.spaceId) {
                done(result, ref);
                return;
            }
            ClientContext spaceContext = context;
            if (result.discoveredCloudId)
                spaceContext.cloudId = *result.discoveredCloudId;
            ConfluenceClient::fetchSpaceKey(
                spaceContext, *result.spaceId, [context, ref, result, done](const std::optional<QString>& key) {
                    ConfluenceRef withSpace = ref;
                    const std::optional<SiteHost::Site> site = SiteHost::parse(context.site);
                    if (key && site) {
                        withSpace.spaceKey = key->toUpper();
                        withSpace.url = LinkForms::pageURL(site->origin, *key, ref.pageId, ref.isBlog);
                    }
                    done(result, withSpace);
                });
        });
}

// The issue as the answer names it: a moved issue's new key, in its link (on the site's origin) and in {key}.
JiraRef asAnswered(const JiraRef& ref, const JiraClient::FetchResult& result, const QString& siteURL, SiteKind kind)
{
    if (!result.key || *result.key == ref.key)
        return ref;
    const std::optional<SiteHost::Site> site = SiteHost::parse(siteURL, kind);
    if (!site)
        return ref;
    return JiraRef{*result.key, LinkForms::issueURL(*site, *result.key, ref.commentId), ref.commentId};
}

// A fetch with its cloud ID known never blocks: it starts at once on the main thread, whose event loop serves the
// HTTP client anyway. One that must discover the cloud ID first waits for that on the background pool.
void startFetch(const ClientContext& context, std::function<void()> fetch)
{
    if (context.cloudId.isEmpty() && !context.dataCenter)
        Dispatch::toBackground(std::move(fetch));
    else
        fetch();
}

} // namespace

// What a product's token read says when it goes wrong.
struct Pipeline::TokenTexts {
    QString account;
    QString noTokenLog;
    QString noTokenMessage;
    QString lockedLog;
    QString lockedMessage;
    /// The product's name in the messages that are the same for both.
    QString product;
    /// The keyring service the token is under: Orvalin's own, or a Data Center site's address.
    QString service = AppInfo::keychainService;

    static TokenTexts jira()
    {
        return {AppInfo::keychainAccount,
                QStringLiteral("enrich: no Jira token configured"),
                QCoreApplication::translate("Pipeline", "Jira API token not set. Open Preferences."),
                QStringLiteral("enrich: couldn't read the Jira token from the keyring"),
                QCoreApplication::translate(
                    "Pipeline", "Couldn't read the Jira API token from the keyring. Unlock the keyring and try "
                                "again."),
                QStringLiteral("Jira")};
    }

    static TokenTexts confluence()
    {
        return {AppInfo::keychainAccountConfluence,
                QStringLiteral("enrich: no Confluence token configured"),
                QCoreApplication::translate("Pipeline",
                                            "Confluence API token not set. Add one in Preferences \u2192 Connection."),
                QStringLiteral("enrich: couldn't read the Confluence token from the keyring"),
                QCoreApplication::translate(
                    "Pipeline", "Couldn't read the Confluence API token from the keyring. Unlock the keyring and "
                                "try again."),
                QStringLiteral("Confluence")};
    }

    /// The personal access token of a Data Center site for product ("Jira" or "Confluence"), under the site.
    static TokenTexts dataCenter(const QString& product, const QString& site)
    {
        const QString host = SiteHost::parse(site, SiteKind::dataCenter).value_or(SiteHost::Site{}).host;
        TokenTexts texts{
            SiteKinds::dataCenterTokenAccount(product.toLower()),
            QStringLiteral("enrich: no ") + product + QStringLiteral(" token configured for ") + host,
            QCoreApplication::translate("Pipeline", "No personal access token for %1. Add one in Preferences "
                                                    "\u2192 Connection.")
                .arg(host),
            QStringLiteral("enrich: couldn't read the ") + product + QStringLiteral(" token of ") + host +
                QStringLiteral(" from the keyring"),
            QCoreApplication::translate("Pipeline", "Couldn't read the token of %1 from the keyring. Unlock the "
                                                    "keyring and try again.")
                .arg(host),
            product};
        texts.service = SiteHost::parse(site, SiteKind::dataCenter).value_or(SiteHost::Site{}).base();
        return texts;
    }
};

// The Jira token read started at the press, before the clipboard is read and the reference found: by the time
// a Jira link is known the keyring has been at work for that long. The answer goes to whoever asks for it, or is
// dropped with this record when the press turns out to need another token or none.
struct Pipeline::EarlyToken {
    QString account;
    std::optional<KeyringQueue::TokenRead> read;
    std::function<void(const KeyringQueue::TokenRead&)> waiting;

    EarlyToken() = default;
    EarlyToken(const EarlyToken&) = delete;
    EarlyToken& operator=(const EarlyToken&) = delete;
    // A read no one took (the press was answered from the copy, or needed no Jira token) is wiped with it.
    ~EarlyToken()
    {
        if (read)
            SecretMemory::wipeShared(read->token);
    }
};

Pipeline::Pipeline(const Services& services, Settings& settings, KeyringQueue& keyring, PipelineHost& host,
                   std::chrono::milliseconds restoreWindow, QObject* parent)
    : QObject(parent), m_services(services), m_settings(settings), m_keyring(keyring), m_host(host),
      m_restorer(services.pasteboard, restoreWindow),
      m_copyWatcher(services.pasteboard, settings, keyring, services.http, m_answers,
                    [this](const ClientContext& context, const Enrichment::ListedLink& link, CopyWatcher::Done done) {
                        fetchOnCopy(context, link, std::move(done));
                    })
{
    // A second after the pipeline has gone quiet, what the trigger read from the clipboard is dropped and the
    // freed memory handed back to the system. The timer runs only after a trigger, never while Orvalin is idle.
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(1000);
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        if (m_host.isFetching() || m_restorer.isDelivering()) {
            m_quiet.start();
            return;
        }
        m_services.pasteboard.forgetOwner();
        FreedMemory::giveBack();
    });
}

void Pipeline::openGatewayAhead()
{
    if (m_settings.email().isEmpty())
        return;
    const QUrl gateway(m_settings.apiGatewayURL());
    if (gateway.isValid())
        m_services.http.preconnect(gateway);
}

void Pipeline::giveBackMemoryOnceQuiet()
{
    m_quiet.start();
}

void Pipeline::startEarlyTokenRead()
{
    m_earlyToken.reset();
    // Only where a Jira link can be found and fetched at all.
    if (m_settings.email().isEmpty() || m_settings.baseURL().isEmpty())
        return;
    auto early = std::make_shared<EarlyToken>();
    early->account = AppInfo::keychainAccount;
    m_earlyToken = early;
    m_keyring.loadToken(early->account, this, [this, early](const KeyringQueue::TokenRead& read) {
        if (auto waiting = std::move(early->waiting)) {
            waiting(read);
        } else if (m_earlyToken == early) {
            early->read = read;
        } else {
            // The press no longer wants it (answered from the copy, or it needed no Jira token).
            QString token = read.token;
            SecretMemory::wipeShared(token);
        }
    });
}

void Pipeline::readToken(const QString& account, std::function<void(const KeyringQueue::TokenRead&)> done)
{
    const std::shared_ptr<EarlyToken> early = std::exchange(m_earlyToken, nullptr);
    if (!early || early->account != account) {
        m_keyring.loadToken(account, this, std::move(done));
        return;
    }
    if (early->read) {
        const KeyringQueue::TokenRead read = *early->read;
        early->read.reset();
        done(read);
        return;
    }
    early->waiting = std::move(done);
}

void Pipeline::notify(const QString& message)
{
    Notify::show(m_services.notifier, AppInfo::displayName, message);
}

// Copy-only runs never type, so they need no permission to type into other windows. A desktop with no way
// at all into the focused window is no missing permission either: the link is left there, as delivery says.
bool Pipeline::passesAccessibilityGate(bool pasteAfter)
{
    if (!pasteAfter || m_services.keys.canInjectKeys() || !m_services.keys.canReachFocusedWindow())
        return true;
    log(QStringLiteral("enrich: cannot type into other windows on this desktop \u2014 skipping clipboard mutation"));
    m_host.showPasteAlert(PasteObstacle::noKeyInjection, QString());
    return false;
}

// What a Jira and a Confluence fetch both need before they go out: the email, the product's token from the
// keyring and, when pasting, the permission to type. The keyring answers later (it may be locked, with its
// prompt open): meanwhile the fetch counts as running, so the icon is dimmed and a second press is ignored.
// go runs with the token once all is there; otherwise the user is told what is missing.
void Pipeline::withToken(const TokenTexts& texts, bool pasteAfter, std::function<void(const QString&)> go)
{
    const bool dataCenter = texts.service != AppInfo::keychainService;
    if (!dataCenter && m_settings.email().isEmpty()) {
        log(QStringLiteral("enrich: no email configured"));
        notify(tr("Email not set. Open Preferences."));
        m_host.openPreferences();
        return;
    }
    m_host.setFetching(true);
    auto answered = [this, texts, pasteAfter, go = std::move(go)](const KeyringQueue::TokenRead& read) {
        if (read.status == KeyringQueue::TokenRead::Status::unavailable) {
            endFetch();
            // The remedy depends on the cause: a keyring to unlock, one to start, or one to ask again.
            switch (read.problem) {
            case KeyringQueue::TokenRead::Problem::locked:
                log(texts.lockedLog);
                notify(texts.lockedMessage);
                break;
            case KeyringQueue::TokenRead::Problem::noKeyring:
                log(texts.lockedLog + QStringLiteral(": no keyring on the session bus"));
                notify(QCoreApplication::translate("Pipeline",
                                                   "No keyring is running, so the %1 API token can't be read. Start "
                                                   "the desktop's keyring (GNOME Keyring or KWallet) and try again.")
                           .arg(texts.product));
                break;
            case KeyringQueue::TokenRead::Problem::noAnswer:
                log(texts.lockedLog + QStringLiteral(": the keyring did not answer in time"));
                notify(QCoreApplication::translate("Pipeline", "The keyring didn't answer in time, so the %1 API "
                                                               "token couldn't be read. Try again.")
                           .arg(texts.product));
                break;
            }
            return;
        }
        if (read.status == KeyringQueue::TokenRead::Status::notStored || read.token.isEmpty()) {
            endFetch();
            log(texts.noTokenLog);
            notify(texts.noTokenMessage);
            m_host.openPreferences();
            return;
        }
        if (!passesAccessibilityGate(pasteAfter)) {
            endFetch();
            return;
        }
        // The read's buffer, shared by every copy the fetch makes, is wiped when the press ends.
        m_pressTokens.append(read.token);
        go(read.token);
    };
    if (dataCenter)
        m_keyring.loadToken(texts.account, this, std::move(answered), texts.service);
    else
        readToken(texts.account, std::move(answered));
}

// The press is over: every request it made has been answered, so nothing needs its tokens any more.
void Pipeline::endFetch()
{
    m_host.setFetching(false);
    for (QString& token : m_pressTokens)
        SecretMemory::wipeShared(token);
    m_pressTokens.clear();
}

// pastedNote, when there is one, is what the user hears once the paste went through (a list whose items could
// not all be fetched); a copy-only run says it in place of the clipboard's text.
void Pipeline::deliverPaste(const QString& notifyText, bool pasteAfter, const std::optional<QString>& pastedNote,
                            const Pasting::PasteTarget& target)
{
    if (!pasteAfter) {
        m_restorer.abandon();
        notify(pastedNote ? *pastedNote : tr("Clipboard: ") + notifyText);
        return;
    }
    if (m_services.keys.keyboardGrabbedElsewhere()) {
        log(QStringLiteral("enrich: another program holds the keyboard \u2014 leaving enriched link for manual paste"));
        m_restorer.abandon();
        m_host.showPasteAlert(PasteObstacle::keyboardGrabbed, QString());
        return;
    }
    if (!m_services.keys.canReachFocusedWindow()) {
        log(QStringLiteral("enrich: nothing can type into the focused window on this desktop \u2014 leaving enriched "
                           "link for manual paste"));
        m_restorer.abandon();
        // Said once per run: on such a desktop every press would otherwise repeat the same banner.
        if (!m_toldNoPasteRoute) {
            m_toldNoPasteRoute = true;
            notify(tr("Couldn't paste on this desktop \u2014 the link is on your clipboard; paste it with "
                      "Ctrl+V."));
        }
        return;
    }
    const qint64 expected = m_services.pasteboard.changeCount();
    m_restorer.markDelivering();
    KeyInjector* keys = &m_services.keys;
    ProcessRunner* processes = &m_services.processes;
    log(QStringLiteral("enrich: pasting with %1 (%2)").arg(Pasting::pasteKeysText(target.keys), target.reason));
    Dispatch::inBackground<Pasting::Result>(
        this, [keys, processes, target] { return Pasting::sendPaste(*keys, *processes, target); },
        [this, expected, pastedNote](const Pasting::Result& result) {
            if (result.ok) {
                // Where the route can only send keys, the log claims no more than that.
                log(result.confirmed ? QStringLiteral("enrich: paste succeeded")
                                     : QStringLiteral("enrich: paste sent"));
                m_restorer.commit(expected);
                if (pastedNote)
                    notify(*pastedNote);
                return;
            }
            const QString error = result.error.value_or(QStringLiteral("unknown"));
            if (error == Pasting::screenLockedError) {
                // Nothing typed, nothing restored: the link waits on the clipboard for the user's return.
                log(QStringLiteral("enrich: the screen is locked \u2014 leaving enriched link for manual paste"));
                m_restorer.abandon();
                notify(tr("The screen is locked \u2014 the link is on your clipboard."));
                return;
            }
            log(QStringLiteral("enrich: paste failed (") + error + QLatin1Char(')'));
            m_restorer.abandon();
            // Only the failure this program itself reports for keys that reach no window earns the alert; any
            // other (xdotool's own words) is passed on as the desktop said it.
            if (result.error == Pasting::unreachableWindowError)
                m_host.showPasteAlert(PasteObstacle::unreachableWindow, error);
            else
                notify(tr("Clipboard updated but paste failed: ") + error + QLatin1Char('.'));
        });
}

void Pipeline::deliver(const QString& displayText, const QString& url, PasteFormat format, const QString& label,
                       bool pasteAfter)
{
    writeAndDeliver({{{displayText, url}}, format}, label, pasteAfter);
}

// Every write goes this way, a link, a list and a recent link alike: snapshot, write, confirm, remember, paste.
void Pipeline::writeAndDeliver(const RecentLinks::Entry& entry, const QString& label, bool pasteAfter,
                               const std::optional<QString>& pastedNote)
{
    // The program that will receive the paste decides the keys, whether PRIMARY takes the link too, and whether
    // the text must be one line.
    Pasting::PasteTarget target;
    if (pasteAfter)
        target = Pasting::pasteTarget(m_services.keys.focusedWindowClass(), m_settings.pasteKeyEntries());
    Pasteboard* primary = target.keys.primary ? m_services.pasteboard.primarySelection() : nullptr;
    const auto destination = target.terminal ? Clipboard::Destination::terminal : Clipboard::Destination::anywhere;
    if (pasteAfter && m_settings.restoreClipboardAfterPaste())
        m_restorer.arm(primary);
    const bool single = entry.items.size() == 1 && entry.items.front().displayText;
    const QString plain = single ? Clipboard::write(m_services.pasteboard, *entry.items.front().displayText,
                                                    entry.items.front().url, entry.format, destination)
                                 : Clipboard::writeList(m_services.pasteboard, entry.items, entry.format, destination);
    if (const auto refusal = m_services.pasteboard.confirmWrite()) {
        // Nothing of Orvalin's is on the clipboard: no paste, no restore, and no word of success.
        log(QStringLiteral("enrich: clipboard write failed (%1)").arg(*refusal));
        m_restorer.abandon();
        notify(tr("Couldn't put the link on the clipboard: %1.").arg(*refusal));
        return;
    }
    log(QStringLiteral("enrich: clipboard updated for ") + label + QStringLiteral(" (format=") +
        PasteFormats::rawValue(entry.format) + QLatin1Char(')'));
    m_recent.record(entry);
    if (primary) {
        primary->clearContents();
        primary->setString(plain, PasteboardType::string);
        if (const auto refusal = primary->confirmWrite())
            log(QStringLiteral("enrich: primary selection write failed (%1)").arg(*refusal));
        else
            m_restorer.primaryWritten();
    }
    deliverPaste(plain, pasteAfter, pastedNote, target);
}

void Pipeline::storeCloudId(qsizetype site, const std::optional<QString>& discovered)
{
    if (discovered)
        m_settings.setCloudIdOfSite(site, *discovered);
}

// With several sites, an answer that turns the token away says which site did, since each may grant its own
// access. With one site the text stays as it always was.
QString Pipeline::namingSite(const std::optional<QString>& error, const std::optional<int>& httpStatus,
                             qsizetype site) const
{
    // A Data Center site's refusal names its host already.
    if (!error || m_settings.otherSiteURLs().isEmpty() || (httpStatus != 401 && httpStatus != 403) ||
        m_settings.kindOfSite(site) == SiteKind::dataCenter)
        return error.value_or(QString());
    const std::optional<SiteHost::Site> parsed = SiteHost::parse(m_settings.siteURLs().value(site));
    if (!parsed)
        return *error;
    // The site goes before the server's own words, which follow the status after ": ".
    const QString forSite = QStringLiteral(" for ") + parsed->host;
    const QString status = QStringLiteral("HTTP ") + QString::number(*httpStatus);
    const qsizetype at = error->indexOf(status);
    if (at < 0)
        return *error + forSite;
    QString named = *error;
    named.insert(at + status.size(), forSite);
    return named;
}

// A press whose link was fetched on copy takes that answer: at once when it is there, or once the fetch still
// running ends (the icon dimmed meanwhile, as for any fetch). True when the press goes that way; when that
// fetch fails or is cancelled, otherwise runs and the press fetches as it always does.
bool Pipeline::answerFromCopy(const Enrichment::DetectedRef& ref, qsizetype site, bool pasteAfter,
                              std::function<void(const AnswerCache::Answer&)> use, std::function<void()> otherwise)
{
    if (m_settings.email().isEmpty())
        return false;
    const QString key = AnswerCache::key(ref, m_settings.siteURLs().value(site), m_settings.email());
    const AnswerCache::Found found = m_answers.find(key);
    if (found.state == AnswerCache::State::none)
        return false;
    if (!passesAccessibilityGate(pasteAfter))
        return true;
    if (found.state == AnswerCache::State::fresh) {
        log(QStringLiteral("enrich: answer fetched on copy, %1 s ago").arg(double(found.ageMs) / 1000.0, 0, 'f', 1));
        use(*found.answer);
        return true;
    }
    log(QStringLiteral("enrich: waiting for the fetch begun on copy"));
    m_host.setFetching(true);
    QPointer<Pipeline> self(this);
    m_answers.wait(key, [self, use = std::move(use),
                         otherwise = std::move(otherwise)](const std::optional<AnswerCache::Answer>& answer) {
        if (!self)
            return;
        if (!answer) {
            self->m_host.setFetching(false);
            log(QStringLiteral("enrich: the fetch begun on copy brought no answer; fetching now"));
            otherwise();
            return;
        }
        log(QStringLiteral("enrich: answer fetched on copy, just now"));
        use(*answer);
    });
    return true;
}

// One link fetched on copy: the same requests as the press makes for it, the cloud ID learnt on the way
// stored as the press stores it.
void Pipeline::fetchOnCopy(const ClientContext& context, const Enrichment::ListedLink& link, CopyWatcher::Done done)
{
    QPointer<Pipeline> self(this);
    const qsizetype site = link.site;
    if (const auto* jira = std::get_if<JiraRef>(&link.ref)) {
        const JiraRef ref = *jira;
        startFetch(context, [self, context, ref, site, done] {
            JiraClient::fetchSummary(context, ref.key, ref.commentId,
                                     [self, site, done](const JiraClient::FetchResult& result) {
                                         Dispatch::toMain([self, site, done, result] {
                                             if (!self)
                                                 return;
                                             self->storeCloudId(site, result.discoveredCloudId);
                                             done({result, std::nullopt, {}});
                                         });
                                     });
        });
        return;
    }
    const ConfluenceRef ref = std::get<ConfluenceRef>(link.ref);
    startFetch(context, [self, context, ref, site, done] {
        fetchPageWithSpace(
            context, ref,
            [self, site, done](const ConfluenceClient::ConfluenceFetchResult& result, const ConfluenceRef& found) {
                Dispatch::toMain([self, site, done, result, found] {
                    if (!self)
                        return;
                    self->storeCloudId(site, result.discoveredCloudId);
                    done({std::nullopt, result, found});
                });
            });
    });
}

void Pipeline::runJira(const JiraRef& ref, qsizetype site, bool pasteAfter)
{
    log(QStringLiteral("enrich: detected Jira key ") + ref.key);
    if (!answerFromCopy(
            ref, site, pasteAfter,
            [this, ref, site, pasteAfter](const AnswerCache::Answer& answer) {
                jiraCompleted(*answer.issue, ref, site, pasteAfter);
            },
            [this, ref, site, pasteAfter] { fetchJira(ref, site, pasteAfter); }))
        fetchJira(ref, site, pasteAfter);
}

void Pipeline::fetchJira(const JiraRef& ref, qsizetype site, bool pasteAfter)
{
    const ClientContext captured = ClientContext::captureSite(m_settings, m_services.http, site);
    const TokenTexts texts =
        captured.dataCenter ? TokenTexts::dataCenter(QStringLiteral("Jira"), captured.site) : TokenTexts::jira();
    withToken(texts, pasteAfter, [this, captured, ref, site, pasteAfter](const QString& token) {
        ClientContext context = captured;
        context.token = token;
        QPointer<Pipeline> self(this);
        startFetch(context, [self, context, ref, site, pasteAfter] {
            JiraClient::fetchSummary(context, ref.key, ref.commentId,
                                     [self, ref, site, pasteAfter](const JiraClient::FetchResult& result) {
                                         Dispatch::toMain([self, result, ref, site, pasteAfter] {
                                             if (self)
                                                 self->jiraCompleted(result, ref, site, pasteAfter);
                                         });
                                     });
        });
    });
}

void Pipeline::jiraCompleted(const JiraClient::FetchResult& result, const JiraRef& ref, qsizetype site, bool pasteAfter)
{
    endFetch();
    storeCloudId(site, result.discoveredCloudId);
    if (result.summary) {
        const JiraRef issue = asAnswered(ref, result, m_settings.siteURLs().value(site), m_settings.kindOfSite(site));
        const QString display = Enrichment::renderTemplate(
            m_settings, m_settings.displayTemplate(), issue.key, result.type, *result.summary, result.status,
            issue.commentId.has_value(), result.commentText, result.commentAuthor);
        deliver(display, issue.url, m_settings.pasteFormat(), issue.key, pasteAfter);
        return;
    }
    const QString error = namingSite(result.error, result.httpStatus, site);
    log(QStringLiteral("enrich: fetch failed (") + (result.error ? error : QStringLiteral("unknown")) +
        QLatin1Char(')'));
    notify(result.error ? error : tr("Failed to fetch ") + ref.key);
}

void Pipeline::runConfluence(const ConfluenceRef& ref, qsizetype site, bool pasteAfter)
{
    log(QStringLiteral("enrich: detected Confluence page ") + ref.pageId + QStringLiteral(" in ") + ref.spaceKey);
    if (!answerFromCopy(
            ref, site, pasteAfter,
            [this, site, pasteAfter](const AnswerCache::Answer& answer) {
                confluenceCompleted(*answer.page, answer.foundPage, site, pasteAfter);
            },
            [this, ref, site, pasteAfter] { fetchConfluence(ref, site, pasteAfter); }))
        fetchConfluence(ref, site, pasteAfter);
}

void Pipeline::fetchConfluence(const ConfluenceRef& ref, qsizetype site, bool pasteAfter)
{
    const ClientContext captured = ClientContext::captureSite(m_settings, m_services.http, site);
    const TokenTexts texts = captured.dataCenter ? TokenTexts::dataCenter(QStringLiteral("Confluence"), captured.site)
                                                 : TokenTexts::confluence();
    withToken(texts, pasteAfter, [this, captured, ref, site, pasteAfter](const QString& token) {
        ClientContext context = captured;
        context.token = token;
        QPointer<Pipeline> self(this);
        startFetch(context, [self, context, ref, site, pasteAfter] {
            fetchPageWithSpace(context, ref,
                               [self, site, pasteAfter](const ConfluenceClient::ConfluenceFetchResult& result,
                                                        const ConfluenceRef& found) {
                                   Dispatch::toMain([self, result, found, site, pasteAfter] {
                                       if (self)
                                           self->confluenceCompleted(result, found, site, pasteAfter);
                                   });
                               });
        });
    });
}

void Pipeline::confluenceCompleted(const ConfluenceClient::ConfluenceFetchResult& result, const ConfluenceRef& ref,
                                   qsizetype site, bool pasteAfter)
{
    endFetch();
    storeCloudId(site, result.discoveredCloudId);
    if (result.title) {
        const QString display = Enrichment::renderConfluenceTemplate(m_settings.confluenceTemplate(), *result.title,
                                                                     ref.spaceKey, typeLabel(ref), ref.pageId);
        deliver(display, ref.url, m_settings.pasteFormat(), QStringLiteral("confluence page ") + ref.pageId,
                pasteAfter);
        return;
    }
    const QString error = namingSite(result.error, result.httpStatus, site);
    log(QStringLiteral("enrich: confluence fetch failed (") + (result.error ? error : QStringLiteral("unknown")) +
        QLatin1Char(')'));
    notify(result.error ? error : tr("Failed to fetch Confluence page ") + ref.pageId);
}

void Pipeline::runAccount(const AccountRef& ref, bool pasteAfter)
{
    const QString shortId = ref.id.left(6);
    log(QStringLiteral("enrich: detected ID ") + shortId + QStringLiteral("\u2026"));
    if (!passesAccessibilityGate(pasteAfter))
        return;
    deliver(ref.id, ref.url, m_settings.accountPasteFormat(),
            QStringLiteral("account ") + shortId + QStringLiteral("\u2026"), pasteAfter);
}

void Pipeline::runList(const Enrichment::LinkList& list, bool pasteAfter)
{
    log(QStringLiteral("enrich: detected a list of %1 links").arg(list.links.size()));
    if (list.leftOut > 0)
        log(QStringLiteral("enrich: only the first %1 links of the list are enriched; %2 more left out")
                .arg(list.links.size())
                .arg(list.leftOut));
    bool jira = false;
    bool confluence = false;
    for (const Enrichment::ListedLink& link : list.links) {
        jira = jira || std::holds_alternative<JiraRef>(link.ref);
        confluence = confluence || std::holds_alternative<ConfluenceRef>(link.ref);
    }
    // Each product's token is read as for one link of it, with the same messages when one is missing.
    const QList<Enrichment::ListedLink> links = list.links;
    const auto withConfluence = [this, links, confluence, pasteAfter](const QString& jiraToken) {
        if (!confluence) {
            fetchList(links, jiraToken, QString(), pasteAfter);
            return;
        }
        withToken(TokenTexts::confluence(), pasteAfter, [this, links, jiraToken, pasteAfter](const QString& token) {
            fetchList(links, jiraToken, token, pasteAfter);
        });
    };
    if (jira)
        withToken(TokenTexts::jira(), pasteAfter, withConfluence);
    else
        withConfluence(QString());
}

void Pipeline::fetchList(const QList<Enrichment::ListedLink>& links, const QString& jiraToken,
                         const QString& confluenceToken, bool pasteAfter)
{
    // One context per product and site, captured now; a site whose cloud ID is not known yet is looked up
    // once, before its links are fetched, not by each of them at the same time.
    QMap<qsizetype, ClientContext> sites;
    for (const Enrichment::ListedLink& link : links) {
        if (!sites.contains(link.site))
            sites.insert(link.site, ClientContext::captureSite(m_settings, m_services.http, link.site));
    }
    struct Discovered {
        QMap<qsizetype, QString> cloudIds;
        QMap<qsizetype, QString> errors;
    };
    Dispatch::inBackground<Discovered>(
        this,
        [sites, token = jiraToken.isEmpty() ? confluenceToken : jiraToken] {
            Discovered found;
            for (auto it = sites.cbegin(); it != sites.cend(); ++it) {
                if (!it->cloudId.isEmpty() || it->dataCenter)
                    continue;
                ClientContext context = *it;
                context.token = token;
                const JiraClient::DiscoverResult result = JiraClient::discoverResource(context);
                if (result.resource)
                    found.cloudIds.insert(it.key(), result.resource->cloudId);
                else
                    found.errors.insert(it.key(), result.error.value_or(QStringLiteral("Couldn't discover cloud ID")));
            }
            return found;
        },
        [this, links, sites, jiraToken, confluenceToken, pasteAfter](const Discovered& found) {
            QList<FetchQueue::Job> jobs;
            for (const Enrichment::ListedLink& link : links) {
                if (const auto error = found.errors.constFind(link.site); error != found.errors.cend()) {
                    const QString text = *error;
                    jobs.append([text](FetchQueue::Done done) { done({std::nullopt, text}); });
                    continue;
                }
                ClientContext context = sites.value(link.site);
                // The account's Cloud tokens are never sent to a company's own server: a Data Center site's
                // links are not fetched in a list (yet), and say so.
                if (context.dataCenter) {
                    const QString host =
                        SiteHost::parse(context.site, SiteKind::dataCenter).value_or(SiteHost::Site{}).host;
                    const QString text = QCoreApplication::translate(
                                             "Pipeline", "Links of %1 are enriched one at a time, not in a list.")
                                             .arg(host);
                    jobs.append([text](FetchQueue::Done done) { done({std::nullopt, text}); });
                    continue;
                }
                if (const auto cloudId = found.cloudIds.constFind(link.site); cloudId != found.cloudIds.cend()) {
                    context.cloudId = *cloudId;
                    storeCloudId(link.site, *cloudId);
                }
                context.token = std::holds_alternative<JiraRef>(link.ref) ? jiraToken : confluenceToken;
                jobs.append(listJob(link, context));
            }
            QPointer<Pipeline> self(this);
            FetchQueue::run(
                jobs,
                [self, links, pasteAfter](const QList<FetchQueue::Outcome>& outcomes) {
                    if (self)
                        self->listFetched(links, outcomes, pasteAfter);
                },
                m_listParallel);
        });
}

// One item of a list: fetched off the main thread, rendered by its own template on the main thread once its
// answer is there (so a template changed meanwhile is honoured, as for a single link). An item whose answer was
// fetched on copy takes it, or waits for that fetch while it still runs.
FetchQueue::Job Pipeline::listJob(const Enrichment::ListedLink& link, const ClientContext& context)
{
    QPointer<Pipeline> self(this);
    const FetchQueue::Job fetch = [self, link, context](FetchQueue::Done done) {
        Dispatch::toBackground([self, link, context, done] {
            const auto landed = [self, link, done](const AnswerCache::Answer& answer) {
                Dispatch::toMain([self, link, done, answer] {
                    if (self)
                        done(self->listOutcome(link, answer));
                    else
                        done({std::nullopt, QString()});
                });
            };
            if (const auto* jira = std::get_if<JiraRef>(&link.ref)) {
                JiraClient::fetchSummary(context, jira->key, jira->commentId,
                                         [landed](const JiraClient::FetchResult& result) {
                                             landed({result, std::nullopt, {}});
                                         });
                return;
            }
            fetchPageWithSpace(
                context, std::get<ConfluenceRef>(link.ref),
                [landed](const ConfluenceClient::ConfluenceFetchResult& result, const ConfluenceRef& found) {
                    landed({std::nullopt, result, found});
                });
        });
    };
    return [self, link, fetch](FetchQueue::Done done) {
        if (!self) {
            fetch(done);
            return;
        }
        const QString key =
            AnswerCache::key(link.ref, self->m_settings.siteURLs().value(link.site), self->m_settings.email());
        const AnswerCache::Found found = self->m_answers.find(key);
        if (found.state == AnswerCache::State::fresh) {
            done(self->listOutcome(link, *found.answer));
            return;
        }
        if (found.state == AnswerCache::State::none) {
            fetch(done);
            return;
        }
        self->m_answers.wait(key, [self, link, fetch, done](const std::optional<AnswerCache::Answer>& answer) {
            if (self && answer)
                done(self->listOutcome(link, *answer));
            else
                fetch(done);
        });
    };
}

FetchQueue::Outcome Pipeline::listOutcome(const Enrichment::ListedLink& link, const AnswerCache::Answer& answer) const
{
    if (answer.issue) {
        const JiraClient::FetchResult& result = *answer.issue;
        if (!result.summary)
            return {std::nullopt, namingSite(result.error, result.httpStatus, link.site)};
        const JiraRef& ref = std::get<JiraRef>(link.ref);
        const JiraRef issue =
            asAnswered(ref, result, m_settings.siteURLs().value(link.site), m_settings.kindOfSite(link.site));
        return {Enrichment::renderTemplate(m_settings, m_settings.displayTemplate(), issue.key, result.type,
                                           *result.summary, result.status, issue.commentId.has_value(),
                                           result.commentText, result.commentAuthor),
                std::nullopt, issue.url == ref.url ? QString() : issue.url};
    }
    const ConfluenceClient::ConfluenceFetchResult result =
        answer.page.value_or(ConfluenceClient::ConfluenceFetchResult{});
    if (!result.title)
        return {std::nullopt, namingSite(result.error, result.httpStatus, link.site)};
    const ConfluenceRef& found = answer.foundPage;
    return {Enrichment::renderConfluenceTemplate(m_settings.confluenceTemplate(), *result.title, found.spaceKey,
                                                 typeLabel(found), found.pageId),
            std::nullopt, found.url};
}

void Pipeline::listFetched(const QList<Enrichment::ListedLink>& links, const QList<FetchQueue::Outcome>& outcomes,
                           bool pasteAfter)
{
    endFetch();
    QList<Clipboard::ListItem> items;
    qsizetype failed = 0;
    std::optional<QString> firstError;
    for (qsizetype i = 0; i < links.size(); ++i) {
        const FetchQueue::Outcome& outcome = outcomes.at(i);
        const QString url =
            outcome.url.isEmpty() ? std::visit([](const auto& ref) { return ref.url; }, links.at(i).ref) : outcome.url;
        if (!outcome.displayText) {
            ++failed;
            const QString error =
                outcome.error && !outcome.error->isEmpty() ? *outcome.error : QStringLiteral("unknown");
            log(QStringLiteral("enrich: list item %1 failed (%2)").arg(i + 1).arg(error));
            if (!firstError)
                firstError = error;
        }
        items.append({outcome.displayText, url});
    }
    // Nothing fetched: pasting the bare links back would only repeat what was copied.
    if (failed == links.size()) {
        log(QStringLiteral("enrich: list fetch failed (%1)").arg(firstError.value_or(QStringLiteral("unknown"))));
        notify(tr("Couldn't fetch any of the %1 links: %2")
                   .arg(links.size())
                   .arg(firstError.value_or(QStringLiteral("unknown"))));
        return;
    }
    std::optional<QString> note;
    if (failed > 0)
        note = tr("%1 %2 links; %3 couldn't be fetched: %4")
                   .arg(pasteAfter ? tr("Pasted") : tr("Copied"))
                   .arg(links.size())
                   .arg(failed)
                   .arg(*firstError);
    writeAndDeliver({items, m_settings.pasteFormat()}, QStringLiteral("a list of %1 links").arg(links.size()),
                    pasteAfter, note);
}

bool Pipeline::refusesReTrigger()
{
    if (m_host.isFetching()) {
        log(QStringLiteral("enrich: a fetch is already in flight \u2014 ignoring re-trigger"));
        return true;
    }
    if (m_restorer.isDelivering()) {
        log(QStringLiteral("enrich: a paste is already in flight \u2014 ignoring re-trigger"));
        return true;
    }
    return false;
}

void Pipeline::repaste(const RecentLinks::Entry& entry)
{
    log(QStringLiteral("enrich: pasting a recent link again"));
    if (refusesReTrigger() || entry.items.isEmpty() || !passesAccessibilityGate(true))
        return;
    writeAndDeliver(entry, QStringLiteral("a recent link"), true);
}

void Pipeline::run(bool pasteAfter)
{
    log(QStringLiteral("enrich: triggered (pasteAfter=") +
        (pasteAfter ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')'));
    if (refusesReTrigger())
        return;
    giveBackMemoryOnceQuiet();
    m_copyWatcher.pressBegan();
    // While the clipboard is read and the reference found, the keyring reads the Jira token and the connection
    // to the gateway is set up again if it was closed while Orvalin sat idle.
    startEarlyTokenRead();
    // A token read early that this press did not take is dropped when its answer comes.
    const auto dropEarlyToken = qScopeGuard([this] { m_earlyToken.reset(); });
    openGatewayAhead();
    // Whatever an owner did on an earlier press (answered slowly, offered nothing), it is asked afresh now.
    m_services.pasteboard.forgetOwner();
    const std::optional<QString> text = m_services.pasteboard.stringForType(PasteboardType::string);
    const bool hasText = text && !text->trimmed().isEmpty();
    // A copy of links alone (a file manager's, a drag source's) is read only when text gives nothing.
    std::optional<QString> linkFlavours;
    if (!hasText) {
        linkFlavours = ClipboardFlavours::linkText(m_services.pasteboard);
        if (!linkFlavours) {
            // Type names come from another program: no control character of theirs reaches the log.
            QStringList offered = m_services.pasteboard.offeredTypes();
            for (QString& type : offered) {
                for (QChar& c : type) {
                    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                        c == QChar::ParagraphSeparator)
                        c = QChar::ReplacementCharacter;
                }
            }
            log(QStringLiteral("enrich: clipboard empty or not text (offered: %1)")
                    .arg(offered.isEmpty() ? QStringLiteral("nothing") : offered.join(QStringLiteral(", "))));
            notify(tr("Clipboard is empty or not text."));
            return;
        }
    }

    QStringList sites = m_settings.siteURLs();
    for (qsizetype site = 0; site < sites.size(); ++site)
        sites[site] = SiteHost::listed(sites.at(site), m_settings.kindOfSite(site));
    std::optional<Enrichment::ListedLink> found;
    const auto fromList = [&](std::optional<Enrichment::LinkList> list) {
        if (!list)
            return false;
        if (list->links.size() > 1) {
            runList(*list, pasteAfter);
            return true;
        }
        // The same link more than once is that one link.
        found = list->links.front();
        return false;
    };
    if (hasText) {
        std::optional<Enrichment::LinkList> list = Enrichment::linkList(*text, sites);
        // A selection of several links copied from a page or a document holds only their labels as plain text;
        // its HTML holds the links. When that has more of them than the plain text, the list is the HTML's.
        if (const std::optional<QString> html = m_services.pasteboard.stringForType(PasteboardType::html)) {
            Enrichment::LinkList fromHtml = Enrichment::hrefLinkList(*html, sites);
            const qsizetype inPlain = list ? list->links.size() + list->leftOut : Enrichment::linkCount(*text, sites);
            if (fromHtml.links.size() > 1 && inPlain < fromHtml.links.size() + fromHtml.leftOut)
                list = std::move(fromHtml);
        }
        if (fromList(std::move(list)))
            return;
        if (!found)
            found = Enrichment::detectRefOnSites(m_services.pasteboard, sites, m_settings.accountBaseURL());
        if (!found)
            linkFlavours = ClipboardFlavours::linkText(m_services.pasteboard);
    }
    if (!found && linkFlavours) {
        if (fromList(Enrichment::linkList(*linkFlavours, sites)))
            return;
        if (!found)
            found = Enrichment::detectRefOnSites(*ClipboardFlavours::asCopiedText(*linkFlavours), sites,
                                                 m_settings.accountBaseURL());
    }
    if (!found) {
        log(QStringLiteral("enrich: no Jira, Confluence, or ID reference found on the clipboard"));
        notify(m_settings.baseURL().isEmpty()
                   ? tr("Set your Atlassian site URL in Preferences \u2192 Connection.")
                   : tr("Clipboard doesn't contain a Jira link, Confluence link, or linkable ID."));
        return;
    }
    if (const auto* jira = std::get_if<JiraRef>(&found->ref))
        runJira(*jira, found->site, pasteAfter);
    else if (const auto* confluence = std::get_if<ConfluenceRef>(&found->ref))
        runConfluence(*confluence, found->site, pasteAfter);
    else
        runAccount(std::get<AccountRef>(found->ref), pasteAfter);
}
