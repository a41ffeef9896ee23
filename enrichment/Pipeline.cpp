// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Pipeline.h"

#include "atlassian/AccountClient.h"
#include "atlassian/ClientContext.h"
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/KeyringQueue.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "enrichment/Clipboard.h"
#include "enrichment/Detection.h"
#include "enrichment/Notify.h"
#include "enrichment/Pasting.h"
#include "enrichment/PipelineHost.h"
#include "enrichment/Templates.h"
#include "platform/FreedMemory.h"
#include "platform/HttpClient.h"
#include "platform/KeyInjector.h"
#include "platform/Pasteboard.h"

#include <QScopeGuard>
#include <QUrl>

namespace {

const QString accessibilityAllowlistDetail = QStringLiteral("Orvalin isn't in the Accessibility allowlist yet.");

bool isPermissionError(const QString& error)
{
    const QString lower = error.toLower();
    return lower.contains(QStringLiteral("not allowed to send keystrokes")) ||
           lower.contains(QStringLiteral("(1002)")) || lower.contains(QStringLiteral("not authorized"));
}

} // namespace

// What a product's token read says when it goes wrong.
struct Pipeline::TokenTexts {
    QString account;
    QString noTokenLog;
    QString noTokenMessage;
    QString lockedLog;
    QString lockedMessage;
};

// The Jira token read started at the press, before the clipboard is read and the reference found: by the time
// a Jira link is known the keyring has been at work for that long. The answer goes to whoever asks for it, or is
// dropped with this record when the press turns out to need another token or none.
struct Pipeline::EarlyToken {
    QString account;
    std::optional<KeyringQueue::TokenRead> read;
    std::function<void(const KeyringQueue::TokenRead&)> waiting;
};

Pipeline::Pipeline(const Services& services, Settings& settings, KeyringQueue& keyring, PipelineHost& host,
                   std::chrono::milliseconds restoreWindow, QObject* parent)
    : QObject(parent), m_services(services), m_settings(settings), m_keyring(keyring), m_host(host),
      m_restorer(services.pasteboard, restoreWindow)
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
    m_keyring.loadToken(early->account, this, [early](const KeyringQueue::TokenRead& read) {
        if (auto waiting = std::move(early->waiting))
            waiting(read);
        else
            early->read = read;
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
    log(QStringLiteral("enrich: Accessibility not granted \u2014 skipping clipboard mutation"));
    m_host.showAccessibilityAlert(accessibilityAllowlistDetail);
    return false;
}

// What a Jira and a Confluence fetch both need before they go out: the email, the product's token from the
// keyring and, when pasting, the permission to type. The keyring answers later (it may be locked, with its
// prompt open): meanwhile the fetch counts as running, so the icon is dimmed and a second press is ignored.
// go runs with the token once all is there; otherwise the user is told what is missing.
void Pipeline::withToken(const TokenTexts& texts, bool pasteAfter, std::function<void(const QString&)> go)
{
    if (m_settings.email().isEmpty()) {
        log(QStringLiteral("enrich: no email configured"));
        notify(QStringLiteral("Email not set. Open Preferences."));
        m_host.openPreferences();
        return;
    }
    m_host.setFetching(true);
    readToken(texts.account, [this, texts, pasteAfter, go = std::move(go)](const KeyringQueue::TokenRead& read) {
        if (read.status == KeyringQueue::TokenRead::Status::unavailable) {
            m_host.setFetching(false);
            log(texts.lockedLog);
            notify(texts.lockedMessage);
            return;
        }
        if (read.status == KeyringQueue::TokenRead::Status::notStored || read.token.isEmpty()) {
            m_host.setFetching(false);
            log(texts.noTokenLog);
            notify(texts.noTokenMessage);
            m_host.openPreferences();
            return;
        }
        if (!passesAccessibilityGate(pasteAfter)) {
            m_host.setFetching(false);
            return;
        }
        go(read.token);
    });
}

void Pipeline::deliverPaste(const QString& notifyText, bool pasteAfter)
{
    if (!pasteAfter) {
        m_restorer.abandon();
        notify(QStringLiteral("Clipboard: ") + notifyText);
        return;
    }
    if (m_services.keys.keyboardGrabbedElsewhere()) {
        log(QStringLiteral("enrich: secure keyboard entry active \u2014 leaving enriched link for manual paste"));
        m_restorer.abandon();
        notify(QStringLiteral("Couldn't paste: secure keyboard entry is active (a password field or password "
                              "manager). The enriched link is on your clipboard \u2014 paste it with Ctrl+V."));
        return;
    }
    if (!m_services.keys.canReachFocusedWindow()) {
        log(QStringLiteral("enrich: nothing can type into the focused window on this desktop \u2014 leaving enriched "
                           "link for manual paste"));
        m_restorer.abandon();
        // Said once per run: on such a desktop every press would otherwise repeat the same banner.
        if (!m_toldNoPasteRoute) {
            m_toldNoPasteRoute = true;
            notify(QStringLiteral("Couldn't paste on this desktop \u2014 the link is on your clipboard; paste it with "
                                  "Ctrl+V."));
        }
        return;
    }
    const qint64 expected = m_services.pasteboard.changeCount();
    m_restorer.markDelivering();
    const quint16 vKey = Pasting::resolveVKeyCode(m_services.keys);
    KeyInjector* keys = &m_services.keys;
    ProcessRunner* processes = &m_services.processes;
    Dispatch::inBackground<Pasting::Result>(
        this, [keys, processes, vKey] { return Pasting::sendPasteShortcut(*keys, *processes, vKey); },
        [this, expected](const Pasting::Result& result) {
            if (result.ok) {
                log(QStringLiteral("enrich: paste succeeded"));
                m_restorer.commit(expected);
                return;
            }
            const QString error = result.error.value_or(QStringLiteral("unknown"));
            log(QStringLiteral("enrich: paste failed (") + error + QLatin1Char(')'));
            m_restorer.abandon();
            if (isPermissionError(result.error.value_or(QString())))
                m_host.showAccessibilityAlert(result.error.value_or(QString()));
            else
                notify(QStringLiteral("Clipboard updated but paste failed: ") + error + QLatin1Char('.'));
        });
}

void Pipeline::deliver(const QString& displayText, const QString& url, PasteFormat format, const QString& label,
                       bool pasteAfter)
{
    if (pasteAfter && m_settings.restoreClipboardAfterPaste())
        m_restorer.arm();
    const QString plain = Clipboard::write(m_services.pasteboard, displayText, url, format);
    if (const auto refusal = m_services.pasteboard.confirmWrite()) {
        // Nothing of Orvalin's is on the clipboard: no paste, no restore, and no word of success.
        log(QStringLiteral("enrich: clipboard write failed (%1)").arg(*refusal));
        m_restorer.abandon();
        notify(QStringLiteral("Couldn't put the link on the clipboard: %1.").arg(*refusal));
        return;
    }
    log(QStringLiteral("enrich: clipboard updated for ") + label + QStringLiteral(" (format=") +
        PasteFormats::rawValue(format) + QLatin1Char(')'));
    deliverPaste(plain, pasteAfter);
}

void Pipeline::storeCloudId(const std::optional<QString>& discovered)
{
    if (discovered)
        m_settings.setCloudId(*discovered);
}

void Pipeline::runJira(const JiraRef& ref, bool pasteAfter)
{
    log(QStringLiteral("enrich: detected Jira key ") + ref.key);
    const ClientContext captured = ClientContext::capture(m_settings, m_services.http);
    const TokenTexts texts{AppInfo::keychainAccount, QStringLiteral("enrich: no Jira token configured"),
                           QStringLiteral("Jira API token not set. Open Preferences."),
                           QStringLiteral("enrich: couldn't read the Jira token from the keyring"),
                           QStringLiteral("Couldn't read the Jira API token from the keyring. Unlock the keyring and "
                                          "try again.")};
    withToken(texts, pasteAfter, [this, captured, ref, pasteAfter](const QString& token) {
        ClientContext context = captured;
        context.token = token;
        QPointer<Pipeline> self(this);
        Dispatch::toBackground([self, context, ref, pasteAfter] {
            JiraClient::fetchSummary(context, ref.key, ref.commentId,
                                     [self, ref, pasteAfter](const JiraClient::FetchResult& result) {
                                         Dispatch::toMain([self, result, ref, pasteAfter] {
                                             if (self)
                                                 self->jiraCompleted(result, ref, pasteAfter);
                                         });
                                     });
        });
    });
}

void Pipeline::jiraCompleted(const JiraClient::FetchResult& result, const JiraRef& ref, bool pasteAfter)
{
    m_host.setFetching(false);
    storeCloudId(result.discoveredCloudId);
    if (result.summary) {
        const QString display = Enrichment::renderTemplate(
            m_settings, m_settings.displayTemplate(), ref.key, result.type, *result.summary, result.status,
            ref.commentId.has_value(), result.commentText, result.commentAuthor);
        deliver(display, ref.url, m_settings.pasteFormat(), ref.key, pasteAfter);
        return;
    }
    log(QStringLiteral("enrich: fetch failed (") + result.error.value_or(QStringLiteral("unknown")) + QLatin1Char(')'));
    notify(result.error.value_or(QStringLiteral("Failed to fetch ") + ref.key));
}

void Pipeline::runConfluence(const ConfluenceRef& ref, bool pasteAfter)
{
    log(QStringLiteral("enrich: detected Confluence page ") + ref.pageId + QStringLiteral(" in ") + ref.spaceKey);
    const ClientContext captured = ClientContext::capture(m_settings, m_services.http);
    const TokenTexts texts{
        AppInfo::keychainAccountConfluence, QStringLiteral("enrich: no Confluence token configured"),
        QStringLiteral("Confluence API token not set. Add one in Preferences \u2192 Connection."),
        QStringLiteral("enrich: couldn't read the Confluence token from the keyring"),
        QStringLiteral("Couldn't read the Confluence API token from the keyring. Unlock the keyring and try again.")};
    withToken(texts, pasteAfter, [this, captured, ref, pasteAfter](const QString& token) {
        ClientContext context = captured;
        context.token = token;
        QPointer<Pipeline> self(this);
        Dispatch::toBackground([self, context, ref, pasteAfter] {
            ConfluenceClient::fetchPage(context, ref.pageId, ref.isBlog,
                                        [self, ref, pasteAfter](const ConfluenceClient::ConfluenceFetchResult& result) {
                                            Dispatch::toMain([self, result, ref, pasteAfter] {
                                                if (self)
                                                    self->confluenceCompleted(result, ref, pasteAfter);
                                            });
                                        });
        });
    });
}

void Pipeline::confluenceCompleted(const ConfluenceClient::ConfluenceFetchResult& result, const ConfluenceRef& ref,
                                   bool pasteAfter)
{
    m_host.setFetching(false);
    storeCloudId(result.discoveredCloudId);
    if (result.title) {
        const QString display = Enrichment::renderConfluenceTemplate(
            m_settings.confluenceTemplate(), *result.title, ref.spaceKey,
            ref.isBlog ? QStringLiteral("Blog") : QStringLiteral("Page"), ref.pageId);
        deliver(display, ref.url, m_settings.pasteFormat(), QStringLiteral("confluence page ") + ref.pageId,
                pasteAfter);
        return;
    }
    log(QStringLiteral("enrich: confluence fetch failed (") + result.error.value_or(QStringLiteral("unknown")) +
        QLatin1Char(')'));
    notify(result.error.value_or(QStringLiteral("Failed to fetch Confluence page ") + ref.pageId));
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

void Pipeline::run(bool pasteAfter)
{
    log(QStringLiteral("enrich: triggered (pasteAfter=") +
        (pasteAfter ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')'));
    if (m_host.isFetching()) {
        log(QStringLiteral("enrich: a fetch is already in flight \u2014 ignoring re-trigger"));
        return;
    }
    if (m_restorer.isDelivering()) {
        log(QStringLiteral("enrich: a paste is already in flight \u2014 ignoring re-trigger"));
        return;
    }
    giveBackMemoryOnceQuiet();
    // While the clipboard is read and the reference found, the keyring reads the Jira token and the connection
    // to the gateway is set up again if it was closed while Orvalin sat idle.
    startEarlyTokenRead();
    // A token read early that this press did not take is dropped when its answer comes.
    const auto dropEarlyToken = qScopeGuard([this] { m_earlyToken.reset(); });
    openGatewayAhead();
    // Whatever an owner did on an earlier press (answered slowly, offered nothing), it is asked afresh now.
    m_services.pasteboard.forgetOwner();
    const std::optional<QString> text = m_services.pasteboard.stringForType(PasteboardType::string);
    if (!text || text->trimmed().isEmpty()) {
        log(QStringLiteral("enrich: clipboard empty or not text"));
        notify(QStringLiteral("Clipboard is empty or not text."));
        return;
    }

    const QString baseURL = m_settings.baseURL();
    const std::optional<Enrichment::DetectedRef> ref =
        Enrichment::detectRef(m_services.pasteboard, baseURL, m_settings.accountBaseURL());
    if (!ref) {
        log(QStringLiteral("enrich: no Jira, Confluence, or ID reference found on the clipboard"));
        notify(baseURL.isEmpty()
                   ? QStringLiteral("Set your Atlassian site URL in Preferences \u2192 Connection.")
                   : QStringLiteral("Clipboard doesn't contain a Jira link, Confluence link, or linkable ID."));
        return;
    }
    if (const auto* jira = std::get_if<JiraRef>(&*ref))
        runJira(*jira, pasteAfter);
    else if (const auto* confluence = std::get_if<ConfluenceRef>(&*ref))
        runConfluence(*confluence, pasteAfter);
    else
        runAccount(std::get<AccountRef>(*ref), pasteAfter);
}
