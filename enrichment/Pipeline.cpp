// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Pipeline.h"

#include "atlassian/AccountClient.h"
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/Keychain.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "enrichment/AccessibilityAlert.h"
#include "enrichment/AppDelegateAccess.h"
#include "enrichment/Clipboard.h"
#include "enrichment/ClipboardRestorer.h"
#include "enrichment/Detection.h"
#include "enrichment/Notify.h"
#include "enrichment/Pasting.h"
#include "enrichment/Templates.h"
#include "platform/FreedMemory.h"
#include "platform/HttpClient.h"
#include "platform/KeyInjector.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

const QString accessibilityAllowlistDetail = QStringLiteral("Orvalin isn't in the Accessibility allowlist yet.");

void notify(const QString& message)
{
    Notify::show(AppInfo::displayName, message);
}

void openPreferences()
{
    if (AppDelegateAccess* delegate = AppDelegateAccess::shared())
        delegate->openPreferences();
}

void setFetching(bool fetching)
{
    if (AppDelegateAccess* delegate = AppDelegateAccess::shared())
        delegate->setFetching(fetching);
}

// Copy-only runs never type, so they need no permission to type into other windows.
bool passesAccessibilityGate(bool pasteAfter)
{
    if (!pasteAfter || Platform::get<KeyInjector>().canInjectKeys())
        return true;
    log(QStringLiteral("enrich: Accessibility not granted \u2014 skipping clipboard mutation"));
    Enrichment::showAccessibilityAlert(accessibilityAllowlistDetail);
    return false;
}

// What a Jira and a Confluence fetch both need before they go out: the email, the product's token from the
// keyring and, when pasting, the permission to type. Returns the token with the fetch marked as running, or
// nothing once the user has been told what is missing.
std::optional<QString> beginFetch(const QString& email, const QString& keychainAccount, const QString& noTokenLog,
                                  const QString& noTokenMessage, bool pasteAfter)
{
    if (email.isEmpty()) {
        log(QStringLiteral("enrich: no email configured"));
        notify(QStringLiteral("Email not set. Open Preferences."));
        openPreferences();
        return std::nullopt;
    }
    const std::optional<QString> token = Keychain::loadToken(keychainAccount);
    if (!token || token->isEmpty()) {
        log(noTokenLog);
        notify(noTokenMessage);
        openPreferences();
        return std::nullopt;
    }
    if (!passesAccessibilityGate(pasteAfter))
        return std::nullopt;
    setFetching(true);
    return token;
}

bool pipelineBusy()
{
    const AppDelegateAccess* delegate = AppDelegateAccess::shared();
    return (delegate && delegate->isFetching()) || ClipboardRestorer::isDelivering();
}

// A second after the pipeline has gone quiet, what the trigger read from the clipboard is dropped and the freed
// memory handed back to the system. The timer runs only after a trigger, never while Orvalin sits idle.
void giveBackMemoryOnceQuiet()
{
    static QTimer* timer = [] {
        auto* quiet = new QTimer(QCoreApplication::instance());
        quiet->setSingleShot(true);
        quiet->setInterval(1000);
        QObject::connect(quiet, &QTimer::timeout, quiet, [quiet] {
            if (pipelineBusy()) {
                quiet->start();
                return;
            }
            Platform::get<Pasteboard>().forgetOwner();
            FreedMemory::giveBack();
        });
        return quiet;
    }();
    timer->start();
}

bool isPermissionError(const QString& error)
{
    const QString lower = error.toLower();
    return lower.contains(QStringLiteral("not allowed to send keystrokes")) ||
           lower.contains(QStringLiteral("(1002)")) || lower.contains(QStringLiteral("not authorized"));
}

void deliverPaste(const QString& notifyText, bool pasteAfter)
{
    if (!pasteAfter) {
        ClipboardRestorer::abandon();
        notify(QStringLiteral("Clipboard: ") + notifyText);
        return;
    }
    if (Platform::get<KeyInjector>().keyboardGrabbedElsewhere()) {
        log(QStringLiteral("enrich: secure keyboard entry active \u2014 leaving enriched link for manual paste"));
        ClipboardRestorer::abandon();
        notify(QStringLiteral("Couldn't paste: secure keyboard entry is active (a password field or password "
                              "manager). The enriched link is on your clipboard \u2014 paste it with Ctrl+V."));
        return;
    }
    const qint64 expected = Platform::get<Pasteboard>().changeCount();
    ClipboardRestorer::markDelivering();
    const quint16 vKey = Pasting::resolveVKeyCode();
    Dispatch::toBackground([vKey, expected] {
        const Pasting::Result result = Pasting::simulateCommandV(vKey);
        Dispatch::toMain([result, expected] {
            if (result.ok) {
                log(QStringLiteral("enrich: paste succeeded"));
                ClipboardRestorer::commit(expected);
                return;
            }
            const QString error = result.error.value_or(QStringLiteral("unknown"));
            log(QStringLiteral("enrich: paste failed (") + error + QLatin1Char(')'));
            ClipboardRestorer::abandon();
            if (isPermissionError(result.error.value_or(QString())))
                Enrichment::showAccessibilityAlert(result.error.value_or(QString()));
            else
                notify(QStringLiteral("Clipboard updated but paste failed: ") + error + QLatin1Char('.'));
        });
    });
}

void deliver(const QString& displayText, const QString& url, PasteFormat format, const QString& label, bool pasteAfter)
{
    if (pasteAfter && Settings::shared().restoreClipboardAfterPaste())
        ClipboardRestorer::arm();
    const QString plain = Clipboard::write(displayText, url, format);
    if (const auto refusal = Platform::get<Pasteboard>().confirmWrite()) {
        // Nothing of Orvalin's is on the clipboard: no paste, no restore, and no word of success.
        log(QStringLiteral("enrich: clipboard write failed (%1)").arg(*refusal));
        ClipboardRestorer::abandon();
        notify(QStringLiteral("Couldn't put the link on the clipboard: %1.").arg(*refusal));
        return;
    }
    log(QStringLiteral("enrich: clipboard updated for ") + label + QStringLiteral(" (format=") +
        PasteFormats::rawValue(format) + QLatin1Char(')'));
    deliverPaste(plain, pasteAfter);
}

void jiraCompleted(const JiraClient::FetchResult& result, const JiraRef& ref, bool pasteAfter)
{
    setFetching(false);
    if (result.summary) {
        Settings& settings = Settings::shared();
        const QString display =
            Enrichment::renderTemplate(settings.displayTemplate(), ref.key, result.type, *result.summary, result.status,
                                       ref.commentId.has_value(), result.commentText, result.commentAuthor);
        deliver(display, ref.url, settings.pasteFormat(), ref.key, pasteAfter);
        return;
    }
    log(QStringLiteral("enrich: fetch failed (") + result.error.value_or(QStringLiteral("unknown")) + QLatin1Char(')'));
    notify(result.error.value_or(QStringLiteral("Failed to fetch ") + ref.key));
}

void confluenceCompleted(const ConfluenceClient::ConfluenceFetchResult& result, const ConfluenceRef& ref,
                         bool pasteAfter)
{
    setFetching(false);
    if (result.title) {
        Settings& settings = Settings::shared();
        const QString display = Enrichment::renderConfluenceTemplate(
            settings.confluenceTemplate(), *result.title, ref.spaceKey,
            ref.isBlog ? QStringLiteral("Blog") : QStringLiteral("Page"), ref.pageId);
        deliver(display, ref.url, settings.pasteFormat(), QStringLiteral("confluence page ") + ref.pageId, pasteAfter);
        return;
    }
    log(QStringLiteral("enrich: confluence fetch failed (") + result.error.value_or(QStringLiteral("unknown")) +
        QLatin1Char(')'));
    notify(result.error.value_or(QStringLiteral("Failed to fetch Confluence page ") + ref.pageId));
}

void runJira(const JiraRef& ref, const QString& baseURL, const QString& email, bool pasteAfter)
{
    log(QStringLiteral("enrich: detected Jira key ") + ref.key);
    const std::optional<QString> token =
        beginFetch(email, AppInfo::keychainAccount, QStringLiteral("enrich: no Jira token configured"),
                   QStringLiteral("Jira API token not set. Open Preferences."), pasteAfter);
    if (!token)
        return;
    Dispatch::toBackground([ref, baseURL, email, token = *token, pasteAfter] {
        JiraClient::fetchSummary(
            ref.key, ref.commentId, baseURL, email, token, [ref, pasteAfter](const JiraClient::FetchResult& result) {
                Dispatch::toMain([result, ref, pasteAfter] { jiraCompleted(result, ref, pasteAfter); });
            });
    });
}

void runConfluence(const ConfluenceRef& ref, const QString& baseURL, const QString& email, bool pasteAfter)
{
    log(QStringLiteral("enrich: detected Confluence page ") + ref.pageId + QStringLiteral(" in ") + ref.spaceKey);
    const std::optional<QString> token = beginFetch(
        email, AppInfo::keychainAccountConfluence, QStringLiteral("enrich: no Confluence token configured"),
        QStringLiteral("Confluence API token not set. Add one in Preferences \u2192 Connection."), pasteAfter);
    if (!token)
        return;
    Dispatch::toBackground([ref, baseURL, email, token = *token, pasteAfter] {
        ConfluenceClient::fetchPage(
            ref.pageId, ref.isBlog, baseURL, email, token,
            [ref, pasteAfter](const ConfluenceClient::ConfluenceFetchResult& result) {
                Dispatch::toMain([result, ref, pasteAfter] { confluenceCompleted(result, ref, pasteAfter); });
            });
    });
}

void runAccount(const AccountRef& ref, bool pasteAfter)
{
    const QString shortId = ref.id.left(6);
    log(QStringLiteral("enrich: detected ID ") + shortId + QStringLiteral("\u2026"));
    if (!passesAccessibilityGate(pasteAfter))
        return;
    deliver(ref.id, ref.url, Settings::shared().accountPasteFormat(),
            QStringLiteral("account ") + shortId + QStringLiteral("\u2026"), pasteAfter);
}

} // namespace

void Enrichment::openGatewayAhead()
{
    Settings& settings = Settings::shared();
    if (settings.email().isEmpty())
        return;
    const QUrl gateway(settings.apiGatewayURL());
    if (gateway.isValid())
        Platform::get<HttpClient>().preconnect(gateway);
}

void Enrichment::run(bool pasteAfter)
{
    log(QStringLiteral("enrich: triggered (pasteAfter=") +
        (pasteAfter ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')'));
    giveBackMemoryOnceQuiet();
    if (AppDelegateAccess* delegate = AppDelegateAccess::shared(); delegate && delegate->isFetching()) {
        log(QStringLiteral("enrich: a fetch is already in flight \u2014 ignoring re-trigger"));
        return;
    }
    if (ClipboardRestorer::isDelivering()) {
        log(QStringLiteral("enrich: a paste is already in flight \u2014 ignoring re-trigger"));
        return;
    }
    // The connection may have been closed while Orvalin sat idle: have it set up again while the clipboard is
    // read and the reference found, not after.
    openGatewayAhead();
    // Whatever an owner did on an earlier press (answered slowly, offered nothing), it is asked afresh now.
    Platform::get<Pasteboard>().forgetOwner();
    const std::optional<QString> text = Platform::get<Pasteboard>().stringForType(PasteboardType::string);
    if (!text || text->trimmed().isEmpty()) {
        log(QStringLiteral("enrich: clipboard empty or not text"));
        notify(QStringLiteral("Clipboard is empty or not text."));
        return;
    }

    Settings& settings = Settings::shared();
    const QString baseURL = settings.baseURL();
    const QString email = settings.email();
    const std::optional<DetectedRef> ref = detectRef(baseURL);
    if (!ref) {
        log(QStringLiteral("enrich: no Jira, Confluence, or ID reference found on the clipboard"));
        notify(baseURL.isEmpty()
                   ? QStringLiteral("Set your Atlassian site URL in Preferences \u2192 Connection.")
                   : QStringLiteral("Clipboard doesn't contain a Jira link, Confluence link, or linkable ID."));
        return;
    }
    if (const auto* jira = std::get_if<JiraRef>(&*ref))
        runJira(*jira, baseURL, email, pasteAfter);
    else if (const auto* confluence = std::get_if<ConfluenceRef>(&*ref))
        runConfluence(*confluence, baseURL, email, pasteAfter);
    else
        runAccount(std::get<AccountRef>(*ref), pasteAfter);
}
