// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "core/Settings.h"
#include "enrichment/Clipboard.h"
#include "enrichment/ClipboardRestorer.h"
#include "enrichment/Pasting.h"
#include "enrichment/Pipeline.h"
#include "enrichment/PipelineHost.h"
#include "platform/fake/FakeKeyInjector.h"
#include "platform/fake/FakeNotifier.h"
#include "platform/fake/FakeProcessRunner.h"
#include "platform/fake/FakeUrlOpener.h"
#include "platform/fake/MemorySecretStore.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/StalledSecretStore.h"

#include <QApplication>
#include <QJsonObject>
#include <QMessageBox>
#include <QtTest>

Q_DECLARE_METATYPE(SecretRead::Problem)

namespace {

// The cloud ID is known, so the site itself is never asked; only the gateway, which the local service plays.
const QString site = QStringLiteral("https://acme.example.invalid");
const QString email = QStringLiteral("me@example.com");
const QString jiraToken = QStringLiteral("jira-secret");
const QString confluenceToken = QStringLiteral("confluence-secret");
const QString idBase = QStringLiteral("https://admin.example.com/accounts/");
const QString recordId = QStringLiteral("5f1a2b3c4d5e6f7a8b9c0d1e");
const QString noToken = QStringLiteral("<none>");
// What the host double records for the alert of a desktop that gives no way to type at all.
const QString noKeyInjectionAlert = QStringLiteral("noKeyInjection");
// The restore window the pipeline runs with here: short, since the tests check what happens, not when.
constexpr std::chrono::milliseconds restoreWindow{60};
const QString jiraLocked =
    QStringLiteral("Couldn't read the Jira API token from the keyring. Unlock the keyring and try again.");

PasteboardItem textItem(const QString& text)
{
    return PasteboardItem{{{PasteboardType::string, text.toUtf8()}}};
}

// The user's own copy: what must come back after every paste.
const QList<PasteboardItem> userCopy(const QString& text)
{
    return {PasteboardItem{{{PasteboardType::html, QByteArrayLiteral("<p>my <b>own</b> copy</p>")},
                            {PasteboardType::string, text.toUtf8()}}}};
}

class DelegateDouble final : public PipelineHost {
public:
    bool isFetching() const override { return m_fetching; }
    void setFetching(bool fetching) override
    {
        m_fetching = fetching;
        assignments.append(fetching);
    }
    void openPreferences() override { ++preferencesOpened; }
    void showPasteAlert(PasteObstacle obstacle, const QString& detail) override
    {
        const QString name = obstacle == PasteObstacle::noKeyInjection      ? QStringLiteral("noKeyInjection")
                             : obstacle == PasteObstacle::unreachableWindow ? QStringLiteral("unreachableWindow")
                                                                            : QStringLiteral("keyboardGrabbed");
        alerts.append(detail.isEmpty() ? name : name + QStringLiteral(": ") + detail);
    }

    QList<bool> assignments;
    int preferencesOpened = 0;
    QStringList alerts;

private:
    bool m_fetching = false;
};

// The offscreen platform reports that it cannot raise or size the alert each time one comes up; those two
// lines are expected here, every other message still reaches the test's own handler.
QtMessageHandler g_testHandler = nullptr;

void dropOffscreenWindowNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && (message == QStringLiteral("This plugin does not support raise()") ||
                                 message == QStringLiteral("This plugin does not support propagateSizeHints()")))
        return;
    g_testHandler(type, context, message);
}

QMessageBox* openAlert()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class TestPipeline final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void refusedBeforeAnyWrite_data();
    void refusedBeforeAnyWrite();
    void fetchFailures_data();
    void fetchFailures();
    void jiraPasteRestoresUserCopy();
    void confluenceRuns_data();
    void confluenceRuns();
    void emptySummaryIsSuccess();
    void idRunNeedsNoNetwork_data();
    void idRunNeedsNoNetwork();
    void copyOnlyRunWithoutPermission();
    void copyOnlyDropsPendingSnapshot();
    void secureKeyboardEntry();
    void pasteAsTheRouteSawIt_data();
    void pasteAsTheRouteSawIt();
    void clipboardThatRefusesTheLink_data();
    void clipboardThatRefusesTheLink();
    void pasteFailures_data();
    void pasteFailures();
    void nothingReachesTheFocusedWindow();
    void xdotoolNotTriedWhereItCannotReach();
    void fetchInFlightRefusesReTrigger();
    void tricklingAnswerEndsTheFetch();
    void pasteInFlightRefusesReTrigger();
    void settingsChangedDuringFetch();
    void restoreSwitchedOffDuringFetch();
    void lockedKeyringIsNotAMissingToken_data();
    void lockedKeyringIsNotAMissingToken();
    void pressWaitsForTheKeyringThenCarriesOn();
    void keyringThatNeverAnswersEndsAtTheDeadline();

    void listCopyOnly_data();
    void listCopyOnly();
    void listPasteRestoresUserCopy();
    void aMovedIssueIsWrittenWithItsNewKey_data();
    void aMovedIssueIsWrittenWithItsNewKey();
    void listFromASelectionsHtml_data();
    void listFromASelectionsHtml();
    void listIntoXtermIsOneLineOnPrimaryToo();
    void userPasteKeysWin();
    void listWhoseEveryItemFails();
    void listOfMoreThanTwentyFive();
    void listNeedsEachProductsToken();
    void twoSitesWithTheirOwnCloudIds();
    void eachSiteDiscoversItsOwnCloudId();
    void rejectionNamesTheSite();
    void shortLinkLooksUpTheSpace();
    void linksByIdReachBlogPosts_data();
    void linksByIdReachBlogPosts();
    void recentLinkPastedAgainWithoutFetch();

private:
    QString jiraLink(const QString& key) const { return site + QStringLiteral("/browse/") + key; }
    QString pageLink(const QString& id) const
    {
        return site + QStringLiteral("/wiki/spaces/ENG/pages/") + id + QStringLiteral("/Runbook");
    }
    QString blogLink(const QString& id) const
    {
        return site + QStringLiteral("/wiki/spaces/ENG/blog/2024/05/01/") + id + QStringLiteral("/News");
    }
    void setTokens(const QString& jira, const QString& confluence);
    /// The pipeline's own lines and the banners, in order.
    static QStringList pipelineLines();
    void waitUntilIdle();

    std::unique_ptr<AtlassianService> m_service;
    std::unique_ptr<FakePlatform> m_platform;
    DelegateDouble m_delegate;
    std::unique_ptr<Pipeline> m_pipeline;
    MemorySecretStore* m_secrets = nullptr;
    FakeKeyInjector* m_keys = nullptr;
    FakeProcessRunner* m_runner = nullptr;
    FakeNotifier* m_notifier = nullptr;
    FakeUrlOpener* m_opener = nullptr;
};

void TestPipeline::initTestCase()
{
    g_testHandler = qInstallMessageHandler(dropOffscreenWindowNotes);
    m_service = std::make_unique<AtlassianService>();
}

void TestPipeline::init()
{
    m_service->clearScripts();
    m_service->clearRequests();
    m_service->setCredentials(email, jiraToken);
    m_platform = std::make_unique<FakePlatform>(QVariantMap{
        {QStringLiteral("jiraBaseURL"), site},
        {QStringLiteral("jiraEmail"), email},
        {QStringLiteral("jiraCloudId"), m_service->cloudId()},
        {QStringLiteral("apiGatewayURL"), m_service->gatewayURL()},
        {QStringLiteral("accountBaseURL"), idBase},
    });
    m_secrets = m_platform->secrets;
    setTokens(jiraToken, confluenceToken);
    m_keys = m_platform->keys;
    m_runner = m_platform->processes;
    m_notifier = m_platform->notifier;
    m_opener = m_platform->urls;
    m_delegate.assignments.clear();
    m_delegate.preferencesOpened = 0;
    m_delegate.alerts.clear();
    m_pipeline = std::make_unique<Pipeline>(m_platform->services(), m_platform->settings(), m_platform->keyring(),
                                            m_delegate, restoreWindow);
}

void TestPipeline::cleanup()
{
    waitUntilIdle();
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets)
        delete widget;
    m_pipeline.reset();
}

void TestPipeline::setTokens(const QString& jira, const QString& confluence)
{
    m_secrets->remove(AppInfo::keychainService, AppInfo::keychainAccount);
    m_secrets->remove(AppInfo::keychainService, AppInfo::keychainAccountConfluence);
    if (jira != noToken)
        m_secrets->seed(AppInfo::keychainService, AppInfo::keychainAccount, jira.toUtf8());
    if (confluence != noToken)
        m_secrets->seed(AppInfo::keychainService, AppInfo::keychainAccountConfluence, confluence.toUtf8());
}

QStringList TestPipeline::pipelineLines()
{
    QStringList lines;
    const QStringList all = logMessages();
    for (const QString& line : all) {
        if (line.startsWith(QStringLiteral("enrich: ")) || line.startsWith(QStringLiteral("notify: ")))
            lines.append(line);
    }
    return lines;
}

void TestPipeline::waitUntilIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate.isFetching() && (!m_pipeline || !m_pipeline->restorer().isDelivering()),
                             20000);
}

void TestPipeline::refusedBeforeAnyWrite_data()
{
    QTest::addColumn<QList<PasteboardItem>>("clipboard");
    QTest::addColumn<bool>("siteSet");
    QTest::addColumn<QString>("emailValue");
    QTest::addColumn<QString>("jira");
    QTest::addColumn<QString>("confluence");
    QTest::addColumn<bool>("canInject");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("preferences");
    QTest::addColumn<QString>("alertDetail");

    const QString triggered = QStringLiteral("enrich: triggered (pasteAfter=true)");
    const QString emptyLine = QStringLiteral("enrich: clipboard empty or not text");
    const QString emptyNote = QStringLiteral("notify: Clipboard is empty or not text.");
    const QString nothing = QStringLiteral("enrich: no Jira, Confluence, or ID reference found on the clipboard");
    const QString jiraKey = QStringLiteral("enrich: detected Jira key ABC-7");
    const QString page = QStringLiteral("enrich: detected Confluence page 4242 in ENG");
    const QString noEmail = QStringLiteral("enrich: no email configured");
    const QString noEmailNote = QStringLiteral("notify: Email not set. Open Preferences.");
    const QString refused =
        QStringLiteral("enrich: cannot type into other windows on this desktop \u2014 skipping clipboard mutation");
    // Links are filled in by the test (the service's port is known only then): "JIRA", "PAGE", "ID".
    const auto clip = [](const QString& text) { return QList<PasteboardItem>{textItem(text)}; };

    QTest::newRow("image only") << QList<PasteboardItem>{PasteboardItem{{{QStringLiteral("image/png"), "\x89PNG"}}}}
                                << true << email << jiraToken << confluenceToken << true
                                << QStringList{triggered, emptyLine + QStringLiteral(" (offered: image/png)"),
                                               emptyNote}
                                << false << QString();
    QTest::newRow("a type name that would start a log line of its own")
        << QList<PasteboardItem>{PasteboardItem{{{QStringLiteral("image/png\nenrich: paste succeeded"), "\x89PNG"}}}}
        << true << email << jiraToken << confluenceToken << true
        << QStringList{triggered, emptyLine + QStringLiteral(" (offered: image/png\ufffdenrich: paste succeeded)"),
                       emptyNote}
        << false << QString();
    QTest::newRow("spaces and newlines") << clip(QStringLiteral(" \n\t \r\n ")) << true << email << jiraToken
                                         << confluenceToken << true
                                         << QStringList{triggered, emptyLine + QStringLiteral(" (offered: text/plain)"),
                                                        emptyNote}
                                         << false << QString();
    QTest::newRow("nothing found, no site")
        << clip(QStringLiteral("JIRA")) << false << email << jiraToken << confluenceToken << true
        << QStringList{triggered, nothing,
                       QStringLiteral("notify: Set your Atlassian site URL in Preferences \u2192 Connection.")}
        << false << QString();
    QTest::newRow("nothing found, site set")
        << clip(QStringLiteral("just some words")) << true << email << jiraToken << confluenceToken << true
        << QStringList{triggered, nothing,
                       QStringLiteral(
                           "notify: Clipboard doesn't contain a Jira link, Confluence link, or linkable ID.")}
        << false << QString();
    QTest::newRow("Jira, e-mail empty and token missing: e-mail first")
        << clip(QStringLiteral("JIRA")) << true << QString() << noToken << confluenceToken << true
        << QStringList{triggered, jiraKey, noEmail, noEmailNote} << true << QString();
    QTest::newRow("Jira, e-mail of one space is not empty")
        << clip(QStringLiteral("JIRA")) << true << QStringLiteral(" ") << noToken << confluenceToken << true
        << QStringList{triggered, jiraKey, QStringLiteral("enrich: no Jira token configured"),
                       QStringLiteral("notify: Jira API token not set. Open Preferences.")}
        << true << QString();
    QTest::newRow("Confluence, e-mail empty")
        << clip(QStringLiteral("PAGE")) << true << QString() << jiraToken << confluenceToken << true
        << QStringList{triggered, page, noEmail, noEmailNote} << true << QString();
    QTest::newRow("Jira token missing")
        << clip(QStringLiteral("JIRA")) << true << email << noToken << confluenceToken << true
        << QStringList{triggered, jiraKey, QStringLiteral("enrich: no Jira token configured"),
                       QStringLiteral("notify: Jira API token not set. Open Preferences.")}
        << true << QString();
    QTest::newRow("Jira token blank")
        << clip(QStringLiteral("JIRA")) << true << email << QStringLiteral("  \n") << confluenceToken << true
        << QStringList{triggered, jiraKey, QStringLiteral("enrich: no Jira token configured"),
                       QStringLiteral("notify: Jira API token not set. Open Preferences.")}
        << true << QString();
    QTest::newRow("Confluence token missing, no fallback to Jira's")
        << clip(QStringLiteral("PAGE")) << true << email << jiraToken << noToken << true
        << QStringList{triggered, page, QStringLiteral("enrich: no Confluence token configured"),
                       QStringLiteral(
                           "notify: Confluence API token not set. Add one in Preferences \u2192 Connection.")}
        << true << QString();
    QTest::newRow("Jira, cannot type") << clip(QStringLiteral("JIRA")) << true << email << jiraToken << confluenceToken
                                       << false << QStringList{triggered, jiraKey, refused} << false
                                       << noKeyInjectionAlert;
    QTest::newRow("Confluence, cannot type")
        << clip(QStringLiteral("PAGE")) << true << email << jiraToken << confluenceToken << false
        << QStringList{triggered, page, refused} << false << noKeyInjectionAlert;
    QTest::newRow("ID link, cannot type")
        << clip(QStringLiteral("ID")) << true << email << jiraToken << confluenceToken << false
        << QStringList{triggered, QStringLiteral("enrich: detected ID 5f1a2b\u2026"), refused} << false
        << noKeyInjectionAlert;
}

void TestPipeline::refusedBeforeAnyWrite()
{
    QFETCH(QList<PasteboardItem>, clipboard);
    QFETCH(bool, siteSet);
    QFETCH(QString, emailValue);
    QFETCH(QString, jira);
    QFETCH(QString, confluence);
    QFETCH(bool, canInject);
    QFETCH(QStringList, lines);
    QFETCH(bool, preferences);
    QFETCH(QString, alertDetail);

    for (PasteboardItem& item : clipboard) {
        for (auto& flavour : item.flavours) {
            if (flavour.second == "JIRA")
                flavour.second = jiraLink(QStringLiteral("abc-7")).toUtf8();
            else if (flavour.second == "PAGE")
                flavour.second = pageLink(QStringLiteral("4242")).toUtf8();
            else if (flavour.second == "ID")
                flavour.second = recordId.toUtf8();
        }
    }
    m_platform->pasteboard->simulateExternalCopy(clipboard);
    if (!siteSet)
        m_platform->settings().setBaseURL(QString());
    m_platform->settings().setEmail(emailValue);
    setTokens(jira, confluence);
    m_keys->setCanInject(canInject);

    m_pipeline->run(true);
    QTRY_COMPARE(pipelineLines(), lines);
    QCOMPARE(m_delegate.preferencesOpened, preferences ? 1 : 0);
    QCOMPARE(m_delegate.alerts, alertDetail.isEmpty() ? QStringList() : QStringList{alertDetail});
    // Nothing was written, fetched, flagged or typed.
    QVERIFY(m_platform->pasteboard->calls().isEmpty());
    QCOMPARE(m_platform->pasteboard->contents(), clipboard);
    // A run that reached the keyring counted as busy while it waited for the token, and no longer.
    const bool askedKeyring =
        !emailValue.isEmpty() && (!lines.filter(QStringLiteral("enrich: detected Jira key")).isEmpty() ||
                                  !lines.filter(QStringLiteral("enrich: detected Confluence page")).isEmpty());
    QCOMPARE(m_delegate.assignments, askedKeyring ? (QList<bool>{true, false}) : QList<bool>{});
    QVERIFY(!m_pipeline->restorer().isDelivering());
    QVERIFY(!m_pipeline->restorer().hasPendingOriginal());
    QVERIFY(m_keys->sent().isEmpty());
    QVERIFY(m_service->requests().isEmpty());
}

void TestPipeline::fetchFailures_data()
{
    QTest::addColumn<bool>("confluence");
    QTest::addColumn<QString>("pathPattern");
    QTest::addColumn<int>("status");
    QTest::newRow("Jira issue unknown") << false << QStringLiteral("*/issue/ABC-7") << 404;
    QTest::newRow("Jira gateway error") << false << QStringLiteral("*/issue/ABC-7") << 500;
    QTest::newRow("Confluence page unknown") << true << QStringLiteral("*/pages/4242") << 404;
    QTest::newRow("Confluence gateway error") << true << QStringLiteral("*/pages/4242") << 502;
}

void TestPipeline::fetchFailures()
{
    QFETCH(bool, confluence);
    QFETCH(QString, pathPattern);
    QFETCH(int, status);
    m_service->setCredentials(email, confluence ? confluenceToken : jiraToken);
    AtlassianService::Response failure;
    failure.status = status;
    failure.body = QByteArrayLiteral("{}");
    m_service->script(pathPattern, failure);
    const QList<PasteboardItem> copy =
        userCopy(confluence ? pageLink(QStringLiteral("4242")) : jiraLink(QStringLiteral("ABC-7")));
    m_platform->pasteboard->simulateExternalCopy(copy);

    m_pipeline->run(true);
    QCOMPARE(m_delegate.assignments, QList<bool>{true});
    QTRY_COMPARE(m_delegate.assignments, (QList<bool>{true, false}));
    QTRY_COMPARE(m_notifier->messages().size(), 1);
    // The client's error text is what the user sees, and the log names it too.
    const QString error = m_notifier->messages().constFirst();
    QVERIFY(!error.isEmpty());
    const QString failed =
        confluence ? QStringLiteral("enrich: confluence fetch failed (") : QStringLiteral("enrich: fetch failed (");
    QCOMPARE(pipelineLines(), (QStringList{QStringLiteral("enrich: triggered (pasteAfter=true)"),
                                           confluence ? QStringLiteral("enrich: detected Confluence page 4242 in ENG")
                                                      : QStringLiteral("enrich: detected Jira key ABC-7"),
                                           failed + error + QLatin1Char(')'), QStringLiteral("notify: ") + error}));
    QVERIFY(m_platform->pasteboard->calls().isEmpty());
    QCOMPARE(m_platform->pasteboard->contents(), copy);
    QVERIFY(m_keys->sent().isEmpty());
    QVERIFY(!m_pipeline->restorer().hasPendingOriginal());
}

void TestPipeline::jiraPasteRestoresUserCopy()
{
    m_service->setIssue(QStringLiteral("ABC-12"), QStringLiteral("Fix the frobnicator"), QStringLiteral("Bug"),
                        QStringLiteral("In Progress"));
    const QList<PasteboardItem> copy = userCopy(jiraLink(QStringLiteral("abc-12")));
    m_platform->pasteboard->simulateExternalCopy(copy);
    m_keys->setLayout(FakeKeyInjector::dvorakLayout());

    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")), 10000);
    QCOMPARE(pipelineLines(), (QStringList{QStringLiteral("enrich: triggered (pasteAfter=true)"),
                                           QStringLiteral("enrich: detected Jira key ABC-12"),
                                           QStringLiteral("enrich: clipboard updated for ABC-12 (format=richLink)"),
                                           QStringLiteral("enrich: pasting with Ctrl+V (default)"),
                                           QStringLiteral("enrich: paste succeeded"),
                                           QStringLiteral("enrich: original clipboard restored")}));
    QCOMPARE(m_keys->sent(), (QList<FakeKeyInjector::SentShortcut>{{60, false}}));
    QCOMPARE(m_delegate.assignments, (QList<bool>{true, false}));
    QCOMPARE(
        m_platform->pasteboard->calls(),
        (QStringList{QStringLiteral("clear"), QStringLiteral("setString:text/html"), QStringLiteral("setData:text/rtf"),
                     QStringLiteral("setString:text/plain"), QStringLiteral("clear"), QStringLiteral("writeItems:1")}));
    QCOMPARE(m_platform->pasteboard->contents(), copy);
    QVERIFY(m_notifier->requests().isEmpty());
    QVERIFY(m_runner->calls().isEmpty());
    // The run used the credentials of the settings and the keyring.
    const auto issueRequests = m_service->requestsTo(QStringLiteral("*/issue/ABC-12"));
    QCOMPARE(issueRequests.size(), 1);
    // The token read that started with the press is the one the fetch used: one read, not two.
    QCOMPARE(m_platform->secrets->calls().filter(QStringLiteral("read ")),
             QStringList{QStringLiteral("read ") + AppInfo::keychainService + u'/' + AppInfo::keychainAccount});
}

void TestPipeline::confluenceRuns_data()
{
    QTest::addColumn<bool>("blog");
    QTest::addColumn<QString>("plain");
    QTest::newRow("page") << false << QStringLiteral("Page: Runbook in ENG (LINK)");
    QTest::newRow("blog post") << true << QStringLiteral("Blog: Runbook in ENG (LINK)");
}

void TestPipeline::confluenceRuns()
{
    QFETCH(bool, blog);
    QFETCH(QString, plain);
    m_service->setCredentials(email, confluenceToken);
    if (blog)
        m_service->setBlogPost(QStringLiteral("4242"), QStringLiteral("Runbook"));
    else
        m_service->setPage(QStringLiteral("4242"), QStringLiteral("Runbook"));
    m_platform->settings().setConfluenceTemplate(QStringLiteral("{type}: {title} in {space}"));
    m_platform->settings().setPasteFormat(PasteFormat::plainText);
    const QString link = blog ? blogLink(QStringLiteral("4242")) : pageLink(QStringLiteral("4242"));
    m_platform->pasteboard->simulateExternalCopy({textItem(link)});

    m_pipeline->run(false);
    QTRY_COMPARE(m_notifier->messages().size(), 1);
    plain.replace(QStringLiteral("LINK"), link);
    QCOMPARE(m_notifier->messages(), QStringList{QStringLiteral("Clipboard: ") + plain});
    QCOMPARE(pipelineLines(),
             (QStringList{QStringLiteral("enrich: triggered (pasteAfter=false)"),
                          QStringLiteral("enrich: detected Confluence page 4242 in ENG"),
                          QStringLiteral("enrich: clipboard updated for confluence page 4242 (format=plainText)"),
                          QStringLiteral("notify: Clipboard: ") + plain}));
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string), plain);
    QCOMPARE(m_delegate.assignments, (QList<bool>{true, false}));
}

void TestPipeline::emptySummaryIsSuccess()
{
    m_service->setIssue(QStringLiteral("ABC-3"), QString(), QStringLiteral("Task"));
    m_platform->settings().setPasteFormat(PasteFormat::plainText);
    m_platform->settings().setDisplayTemplate(QStringLiteral("{key}: [{summary}]"));
    m_platform->pasteboard->simulateExternalCopy({textItem(jiraLink(QStringLiteral("ABC-3")))});
    m_pipeline->run(false);
    QTRY_COMPARE(m_notifier->messages().size(), 1);
    QVERIFY2(m_notifier->messages().constFirst().startsWith(QStringLiteral("Clipboard: ABC-3")),
             qPrintable(m_notifier->messages().constFirst()));
    QVERIFY(pipelineLines().contains(QStringLiteral("enrich: clipboard updated for ABC-3 (format=plainText)")));
}

void TestPipeline::idRunNeedsNoNetwork_data()
{
    QTest::addColumn<PasteFormat>("format");
    QTest::addColumn<QString>("plain");
    QTest::newRow("urlOnly") << PasteFormat::urlOnly << idBase + recordId;
    QTest::newRow("markdown") << PasteFormat::markdown
                              << u'[' + recordId + QStringLiteral("](") + idBase + recordId + u')';
}

void TestPipeline::idRunNeedsNoNetwork()
{
    QFETCH(PasteFormat, format);
    QFETCH(QString, plain);
    m_platform->settings().setAccountPasteFormat(format);
    const QList<PasteboardItem> copy = userCopy(recordId.toUpper());
    m_platform->pasteboard->simulateExternalCopy(copy);

    m_pipeline->run(true);
    // Written at once, before the paste has even started: no fetch.
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string), plain);
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")), 10000);
    QCOMPARE(
        pipelineLines(),
        (QStringList{QStringLiteral("enrich: triggered (pasteAfter=true)"),
                     QStringLiteral("enrich: detected ID 5f1a2b\u2026"),
                     QStringLiteral("enrich: clipboard updated for account 5f1a2b\u2026 (format=") +
                         PasteFormats::rawValue(format) + u')',
                     QStringLiteral("enrich: pasting with Ctrl+V (default)"), QStringLiteral("enrich: paste succeeded"),
                     QStringLiteral("enrich: original clipboard restored")}));
    QVERIFY(m_delegate.assignments.isEmpty());
    QVERIFY(m_service->requests().isEmpty());
    QCOMPARE(m_keys->sent().size(), 1);
    QCOMPARE(m_platform->pasteboard->contents(), copy);
}

void TestPipeline::copyOnlyRunWithoutPermission()
{
    m_keys->setCanInject(false);
    m_service->setIssue(QStringLiteral("ABC-9"), QStringLiteral("Quotes \"and\" <tags>"), QStringLiteral("Story"));
    m_platform->settings().setPasteFormat(PasteFormat::markdown);
    m_platform->pasteboard->simulateExternalCopy({textItem(jiraLink(QStringLiteral("ABC-9")))});

    m_pipeline->run(false);
    QTRY_COMPARE(m_notifier->messages().size(), 1);
    const QString plain = *m_platform->pasteboard->stringForType(PasteboardType::string);
    QCOMPARE(m_notifier->messages(), QStringList{QStringLiteral("Clipboard: ") + plain});
    QVERIFY2(plain.startsWith(QStringLiteral("[ABC-9 - STORY - Quotes \"and\" \\<tags>](")), qPrintable(plain));
    // Left on the clipboard for good: no restore, no typing, no flag.
    QTest::qWait(int(restoreWindow.count()) * 5);
    QCOMPARE(*m_platform->pasteboard->stringForType(PasteboardType::string), plain);
    QVERIFY(m_keys->sent().isEmpty());
    QVERIFY(!m_pipeline->restorer().isDelivering());
    QVERIFY(!openAlert());
}

void TestPipeline::copyOnlyDropsPendingSnapshot()
{
    // A snapshot left from an earlier armed run must not come back after a copy-only run.
    m_platform->pasteboard->simulateExternalCopy(userCopy(QStringLiteral("older")));
    m_pipeline->restorer().arm();
    QVERIFY(m_pipeline->restorer().hasPendingOriginal());
    m_platform->pasteboard->simulateExternalCopy({textItem(recordId)});
    m_pipeline->run(false);
    QVERIFY(!m_pipeline->restorer().hasPendingOriginal());
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string), idBase + recordId);
}

void TestPipeline::secureKeyboardEntry()
{
    m_keys->setKeyboardGrabbedElsewhere(true);
    const QList<PasteboardItem> copy = userCopy(recordId);
    m_platform->pasteboard->simulateExternalCopy(copy);
    m_pipeline->run(true);
    QCOMPARE(pipelineLines(),
             (QStringList{QStringLiteral("enrich: triggered (pasteAfter=true)"),
                          QStringLiteral("enrich: detected ID 5f1a2b\u2026"),
                          QStringLiteral("enrich: clipboard updated for account 5f1a2b\u2026 (format=urlOnly)"),
                          QStringLiteral("enrich: another program holds the keyboard \u2014 leaving enriched link "
                                         "for manual paste")}));
    // The alert says so (a locked screen or another program's grab); no banner besides it.
    QCOMPARE(m_delegate.alerts, QStringList{QStringLiteral("keyboardGrabbed")});
    QVERIFY(m_notifier->requests().isEmpty());
    QVERIFY(!m_pipeline->restorer().isDelivering());
    QVERIFY(!m_pipeline->restorer().hasPendingOriginal());
    QTest::qWait(int(restoreWindow.count()) * 5);
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string), idBase + recordId);
    QVERIFY(m_keys->sent().isEmpty());
}

void TestPipeline::pasteAsTheRouteSawIt_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("lines");
    const QStringList start{QStringLiteral("enrich: triggered (pasteAfter=true)"),
                            QStringLiteral("enrich: detected ID 5f1a2b\u2026"),
                            QStringLiteral("enrich: clipboard updated for account 5f1a2b\u2026 (format=urlOnly)"),
                            QStringLiteral("enrich: pasting with Ctrl+V (default)")};
    QTest::newRow("seen to arrive") << false << true
                                    << start + QStringList{QStringLiteral("enrich: paste succeeded"),
                                                           QStringLiteral("enrich: original clipboard restored")};
    QTest::newRow("only sent") << false << false
                               << start + QStringList{QStringLiteral("enrich: paste sent"),
                                                      QStringLiteral("enrich: original clipboard restored")};
    QTest::newRow("screen locked")
        << true << true
        << start +
               QStringList{QStringLiteral("enrich: the screen is locked \u2014 leaving enriched link for manual paste"),
                           QStringLiteral("notify: The screen is locked \u2014 the link is on your clipboard.")};
}

void TestPipeline::pasteAsTheRouteSawIt()
{
    QFETCH(bool, locked);
    QFETCH(bool, confirmed);
    QFETCH(QStringList, lines);
    m_keys->setScreenLocked(locked);
    m_keys->setPasteConfirmed(confirmed);
    const QList<PasteboardItem> copy = userCopy(recordId);
    m_platform->pasteboard->simulateExternalCopy(copy);
    m_pipeline->run(true);
    QTRY_COMPARE_WITH_TIMEOUT(pipelineLines(), lines, 10000);
    if (!locked) {
        QCOMPARE(m_keys->sent().size(), 1);
        QCOMPARE(m_platform->pasteboard->contents(), copy);
        return;
    }
    // Behind a lock screen nothing is typed, and the link stays: the user pastes it after unlocking.
    QVERIFY(!m_pipeline->restorer().isDelivering());
    QVERIFY(!m_pipeline->restorer().hasPendingOriginal());
    QTest::qWait(int(restoreWindow.count()) * 5);
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string), idBase + recordId);
    QVERIFY(m_keys->sent().isEmpty());
    QVERIFY(m_runner->calls().isEmpty());
}

void TestPipeline::clipboardThatRefusesTheLink_data()
{
    QTest::addColumn<bool>("pasteAfter");
    QTest::newRow("enrich and paste") << true;
    QTest::newRow("enrich clipboard only") << false;
}

void TestPipeline::clipboardThatRefusesTheLink()
{
    // A desktop that keeps the clipboard from Orvalin: no success is claimed, nothing is pasted, and the
    // user's own copy is what stays.
    QFETCH(bool, pasteAfter);
    const QList<PasteboardItem> copy = userCopy(recordId);
    m_platform->pasteboard->simulateExternalCopy(copy);
    m_platform->pasteboard->refuseWrites(QStringLiteral("the desktop did not give Orvalin the clipboard"));
    m_pipeline->run(pasteAfter);
    QCOMPARE(pipelineLines(),
             (QStringList{QStringLiteral("enrich: triggered (pasteAfter=%1)").arg(pasteAfter ? u"true" : u"false"),
                          QStringLiteral("enrich: detected ID 5f1a2b\u2026"),
                          QStringLiteral("enrich: clipboard write failed (the desktop did not give Orvalin the "
                                         "clipboard)"),
                          QStringLiteral("notify: Couldn't put the link on the clipboard: the desktop did not give "
                                         "Orvalin the clipboard.")}));
    QVERIFY(!m_pipeline->restorer().isDelivering());
    QVERIFY(!m_pipeline->restorer().hasPendingOriginal());
    QVERIFY(m_keys->sent().isEmpty());
    QCOMPARE(m_platform->pasteboard->contents(), copy);
}

void TestPipeline::pasteFailures_data()
{
    QTest::addColumn<QByteArray>("standardError");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("alert");
    QTest::newRow("other failure, empty error stream")
        << QByteArray() << 1 << QStringLiteral("xdotool exited 1") << false;
    QTest::newRow("other failure with text")
        << QByteArray("Can't open display\n") << 1 << QStringLiteral("Can't open display") << false;
    // Another desktop's refusal texts mean nothing here: they are passed on like any other failure.
    QTest::newRow("not authorized, any case") << QByteArray("XTEST: Not Authorized to inject") << 1
                                              << QStringLiteral("XTEST: Not Authorized to inject") << false;
    QTest::newRow("(1002)") << QByteArray("execution error (1002)") << 1 << QStringLiteral("execution error (1002)")
                            << false;
    QTest::newRow("not allowed to send keystrokes")
        << QByteArray("xdotool is not allowed to send keystrokes.") << 1
        << QStringLiteral("xdotool is not allowed to send keystrokes.") << false;
}

void TestPipeline::pasteFailures()
{
    QFETCH(QByteArray, standardError);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(bool, alert);
    // XTEST is there but the keys were refused, so the fallback ran and failed too.
    m_keys->setSendSucceeds(false);
    m_runner->setResult({true, {}, true, exitCode, standardError});
    m_platform->pasteboard->simulateExternalCopy(userCopy(recordId));

    m_pipeline->run(true);
    QTRY_VERIFY(pipelineLines().contains(QStringLiteral("enrich: paste failed (") + error + u')'));
    // Freed at once: the next trigger is accepted.
    QVERIFY(!m_pipeline->restorer().isDelivering());
    QVERIFY(!m_pipeline->restorer().hasPendingOriginal());
    if (alert) {
        QCOMPARE(m_delegate.alerts, QStringList{error});
        QVERIFY(m_notifier->requests().isEmpty());
    } else {
        QCOMPARE(m_notifier->messages(),
                 QStringList{QStringLiteral("Clipboard updated but paste failed: ") + error + u'.'});
        QVERIFY(m_delegate.alerts.isEmpty());
    }
    QTest::qWait(int(restoreWindow.count()) * 5);
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string), idBase + recordId);
    QVERIFY(!pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")));

    m_platform->pasteboard->simulateExternalCopy({textItem(recordId)});
    clearLogNow();
    m_pipeline->run(false);
    QCOMPARE(pipelineLines().value(1), QStringLiteral("enrich: detected ID 5f1a2b\u2026"));
}

// A Wayland desktop with no route into the focused window: the link stays for the user to paste, and the
// banner comes once per run, not on every press.
void TestPipeline::nothingReachesTheFocusedWindow()
{
    // Nothing to grant either: no Accessibility alert, the link is left for the user.
    m_keys->setCanInject(false);
    m_keys->setCanReachFocusedWindow(false);
    const QString noRoute = QStringLiteral("enrich: nothing can type into the focused window on this desktop \u2014 "
                                           "leaving enriched link for manual paste");
    const QString banner = QStringLiteral(
        "notify: Couldn't paste on this desktop \u2014 the link is on your clipboard; paste it with Ctrl+V.");
    m_platform->pasteboard->simulateExternalCopy(userCopy(recordId));
    m_pipeline->run(true);
    QCOMPARE(pipelineLines(),
             (QStringList{QStringLiteral("enrich: triggered (pasteAfter=true)"),
                          QStringLiteral("enrich: detected ID 5f1a2b\u2026"),
                          QStringLiteral("enrich: clipboard updated for account 5f1a2b\u2026 (format=urlOnly)"),
                          noRoute, banner}));
    QVERIFY(!m_pipeline->restorer().isDelivering());
    QVERIFY(!m_pipeline->restorer().hasPendingOriginal());

    m_platform->pasteboard->simulateExternalCopy(userCopy(recordId));
    clearLogNow();
    m_pipeline->run(true);
    QCOMPARE(pipelineLines().filter(QStringLiteral("notify: ")), QStringList{});
    QVERIFY(pipelineLines().contains(noRoute));
    QTest::qWait(int(restoreWindow.count()) * 5);
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string), idBase + recordId);
    QVERIFY(m_keys->sent().isEmpty());
    QVERIFY(m_runner->calls().isEmpty());
    QVERIFY(!openAlert());
}

// xdotool types into X windows only: where it cannot reach the focused window, a refused paste is reported as
// such instead of as the tool's success, and it is the one failure the paste alert explains (no banner).
void TestPipeline::xdotoolNotTriedWhereItCannotReach()
{
    m_keys->setSendSucceeds(false);
    m_keys->setFallbackToolReachesFocusedWindow(false);
    m_platform->pasteboard->simulateExternalCopy(userCopy(recordId));
    m_pipeline->run(true);
    QTRY_VERIFY(
        pipelineLines().contains(QStringLiteral("enrich: paste failed (could not type into the focused window)")));
    QCOMPARE(m_delegate.alerts, QStringList{QStringLiteral("unreachableWindow: ") + Pasting::unreachableWindowError});
    QVERIFY(m_notifier->requests().isEmpty());
    QVERIFY(m_runner->calls().isEmpty());
    QVERIFY(!m_pipeline->restorer().isDelivering());
}

void TestPipeline::fetchInFlightRefusesReTrigger()
{
    m_service->setIssue(QStringLiteral("ABC-5"), QStringLiteral("Slow one"), QStringLiteral("Task"));
    AtlassianService::Response slow = AtlassianService::Response::json(
        200,
        QJsonObject{{QStringLiteral("fields"), QJsonObject{{QStringLiteral("summary"), QStringLiteral("Slow one")}}}});
    slow.delayMs = 700;
    m_service->script(QStringLiteral("*/issue/ABC-5"), slow);
    m_platform->pasteboard->simulateExternalCopy(userCopy(jiraLink(QStringLiteral("ABC-5"))));

    m_pipeline->run(true);
    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")), 10000);
    QCOMPARE(pipelineLines().mid(0, 3), (QStringList{QStringLiteral("enrich: triggered (pasteAfter=true)"),
                                                     QStringLiteral("enrich: detected Jira key ABC-5"),
                                                     QStringLiteral("enrich: triggered (pasteAfter=true)")}));
    QCOMPARE(pipelineLines().value(3),
             QStringLiteral("enrich: a fetch is already in flight \u2014 ignoring re-trigger"));
    QCOMPARE(m_keys->sent().size(), 1);
    QCOMPARE(m_service->requestsTo(QStringLiteral("*/issue/ABC-5")).size(), 1);
}

void TestPipeline::tricklingAnswerEndsTheFetch()
{
    // One byte every half second, for ever: the fetch still ends, at the request deadline, and the hotkey works.
    AtlassianService::Response trickle;
    trickle.trickle = true;
    m_service->script(QStringLiteral("*/issue/ABC-9"), trickle);
    m_platform->pasteboard->simulateExternalCopy(userCopy(jiraLink(QStringLiteral("ABC-9"))));
    QElapsedTimer timer;
    timer.start();
    m_pipeline->run(true);
    QVERIFY(m_delegate.isFetching());
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate.isFetching(), 30000);
    qInfo("a trickling issue answer ended the fetch after %lld ms", timer.elapsed());
    QCOMPARE(m_notifier->messages(), QStringList{QStringLiteral("Network error: The request timed out.")});
    QTRY_VERIFY(m_service->requestsTo(QStringLiteral("*/issue/ABC-9")).first().closedByClient);

    m_service->clearScripts();
    m_service->setIssue(QStringLiteral("ABC-9"), QStringLiteral("Answered now"), QStringLiteral("Task"));
    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")), 10000);
    QVERIFY(
        !pipelineLines().contains(QStringLiteral("enrich: a fetch is already in flight \u2014 ignoring re-trigger")));
    QCOMPARE(m_keys->sent().size(), 1);
}

void TestPipeline::pasteInFlightRefusesReTrigger()
{
    m_platform->pasteboard->simulateExternalCopy(userCopy(recordId));
    m_pipeline->run(true);
    QTRY_VERIFY(pipelineLines().contains(QStringLiteral("enrich: paste succeeded")));
    QVERIFY(m_pipeline->restorer().isDelivering());
    m_pipeline->run(true);
    QCOMPARE(pipelineLines().mid(pipelineLines().size() - 2),
             (QStringList{QStringLiteral("enrich: triggered (pasteAfter=true)"),
                          QStringLiteral("enrich: a paste is already in flight \u2014 ignoring re-trigger")}));
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")), 5000);
    QCOMPARE(m_keys->sent().size(), 1);
}

void TestPipeline::settingsChangedDuringFetch()
{
    // Credentials go with the request; template and format are read when the answer is back.
    AtlassianService::Response slow = AtlassianService::Response::json(
        200, QJsonObject{{QStringLiteral("fields"),
                          QJsonObject{{QStringLiteral("summary"), QStringLiteral("Late")},
                                      {QStringLiteral("issuetype"),
                                       QJsonObject{{QStringLiteral("name"), QStringLiteral("Bug")}}}}}});
    slow.delayMs = 600;
    m_service->script(QStringLiteral("*/issue/ABC-8"), slow);
    m_platform->pasteboard->simulateExternalCopy({textItem(jiraLink(QStringLiteral("ABC-8")))});

    m_pipeline->run(false);
    QVERIFY(m_delegate.isFetching());
    // The token comes from the keyring first; the request then holds it.
    QTRY_VERIFY(logMessages().contains(QStringLiteral("fetchSummary: GET issue/ABC-8 via gateway")));
    Settings& settings = m_platform->settings();
    settings.setDisplayTemplate(QStringLiteral("{summary} ({key})"));
    settings.setPasteFormat(PasteFormat::plainText);
    settings.setEmail(QStringLiteral("someone-else@example.com"));
    setTokens(QStringLiteral("changed"), noToken);

    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 10000);
    const QString link = jiraLink(QStringLiteral("ABC-8"));
    QCOMPARE(m_notifier->messages(), QStringList{QStringLiteral("Clipboard: Late (ABC-8) (") + link + u')'});
    QVERIFY(pipelineLines().contains(QStringLiteral("enrich: clipboard updated for ABC-8 (format=plainText)")));
    // The service answers only the credentials it was set up with: the run kept the ones it started with.
    QCOMPARE(m_service->requestsTo(QStringLiteral("*/issue/ABC-8")).size(), 1);
}

void TestPipeline::restoreSwitchedOffDuringFetch()
{
    AtlassianService::Response slow = AtlassianService::Response::json(
        200, QJsonObject{{QStringLiteral("fields"), QJsonObject{{QStringLiteral("summary"), QStringLiteral("Kept")}}}});
    slow.delayMs = 400;
    m_service->script(QStringLiteral("*/issue/ABC-4"), slow);
    m_platform->pasteboard->simulateExternalCopy(userCopy(jiraLink(QStringLiteral("ABC-4"))));
    m_pipeline->run(true);
    m_platform->settings().setRestoreClipboardAfterPaste(false);
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: paste succeeded")), 10000);
    QVERIFY(m_pipeline->restorer().isDelivering());
    QTRY_VERIFY(!m_pipeline->restorer().isDelivering());
    QVERIFY(!pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")));
    QVERIFY(m_platform->pasteboard->stringForType(PasteboardType::string)->startsWith(QStringLiteral("ABC-4")));
}

void TestPipeline::lockedKeyringIsNotAMissingToken_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<SecretRead::Problem>("problem");
    QTest::addColumn<QStringList>("lines");
    const QString triggered = QStringLiteral("enrich: triggered (pasteAfter=true)");
    QTest::newRow("Jira") << QStringLiteral("JIRA") << SecretRead::Problem::locked
                          << QStringList{triggered, QStringLiteral("enrich: detected Jira key ABC-7"),
                                         QStringLiteral("enrich: couldn't read the Jira token from the keyring"),
                                         QStringLiteral("notify: ") + jiraLocked};
    QTest::newRow("Confluence")
        << QStringLiteral("PAGE") << SecretRead::Problem::locked
        << QStringList{triggered, QStringLiteral("enrich: detected Confluence page 4242 in ENG"),
                       QStringLiteral("enrich: couldn't read the Confluence token from the keyring"),
                       QStringLiteral("notify: Couldn't read the Confluence API token from the keyring. Unlock the "
                                      "keyring and try again.")};
    // No keyring is not a locked one: there is nothing to unlock.
    QTest::newRow("Jira, no keyring")
        << QStringLiteral("JIRA") << SecretRead::Problem::noKeyring
        << QStringList{triggered, QStringLiteral("enrich: detected Jira key ABC-7"),
                       QStringLiteral("enrich: couldn't read the Jira token from the keyring: no keyring on the "
                                      "session bus"),
                       QStringLiteral("notify: No keyring is running, so the Jira API token can't be read. Start the "
                                      "desktop's keyring (GNOME Keyring or KWallet) and try again.")};
    QTest::newRow("Confluence, no answer")
        << QStringLiteral("PAGE") << SecretRead::Problem::noAnswer
        << QStringList{triggered, QStringLiteral("enrich: detected Confluence page 4242 in ENG"),
                       QStringLiteral("enrich: couldn't read the Confluence token from the keyring: the keyring did "
                                      "not answer in time"),
                       QStringLiteral("notify: The keyring didn't answer in time, so the Confluence API token "
                                      "couldn't be read. Try again.")};
}

void TestPipeline::lockedKeyringIsNotAMissingToken()
{
    QFETCH(QString, clip);
    QFETCH(SecretRead::Problem, problem);
    QFETCH(QStringList, lines);
    // A keyring that refuses (locked, the prompt dismissed), is missing or is silent: the tokens may be there,
    // but cannot be read.
    m_secrets->setFailing(true, problem);
    const QString link = clip == QStringLiteral("JIRA") ? jiraLink(QStringLiteral("ABC-7")) : pageLink(u"4242"_qs);
    m_platform->pasteboard->simulateExternalCopy(userCopy(link));

    m_pipeline->run(true);
    QTRY_COMPARE(pipelineLines(), lines);
    // Not the "not set" message, and no Preferences: the token is fine, the keyring has to be unlocked.
    QCOMPARE(m_delegate.preferencesOpened, 0);
    QCOMPARE(m_delegate.assignments, (QList<bool>{true, false}));
    QVERIFY(m_platform->pasteboard->calls().isEmpty());
    QVERIFY(m_service->requests().isEmpty());
}

void TestPipeline::pressWaitsForTheKeyringThenCarriesOn()
{
    StalledSecretStore stalled;
    stalled.setToken(jiraToken.toUtf8());
    KeyringQueue keyring(stalled, std::chrono::seconds(30));
    m_pipeline =
        std::make_unique<Pipeline>(m_platform->services(), m_platform->settings(), keyring, m_delegate, restoreWindow);
    m_service->setIssue(QStringLiteral("ABC-7"), QStringLiteral("Waited for"), QStringLiteral("Bug"));
    m_platform->pasteboard->simulateExternalCopy(userCopy(jiraLink(QStringLiteral("ABC-7"))));

    m_pipeline->run(true);
    QVERIFY(stalled.waitForRead());
    // While the keyring waits: dimmed, and a second press is ignored as during a fetch.
    QCOMPARE(m_delegate.assignments, QList<bool>{true});
    m_pipeline->run(true);
    QCOMPARE(pipelineLines().last(), QStringLiteral("enrich: a fetch is already in flight \u2014 ignoring re-trigger"));
    QVERIFY(m_service->requests().isEmpty());

    // The user unlocks the keyring: the same press goes on to fetch, paste and restore.
    stalled.release();
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")), 10000);
    QCOMPARE(m_delegate.assignments, (QList<bool>{true, false}));
    QCOMPARE(m_keys->sent().size(), 1);
    QCOMPARE(m_service->requestsTo(QStringLiteral("*/issue/ABC-7")).size(), 1);
    m_pipeline.reset();
}

void TestPipeline::keyringThatNeverAnswersEndsAtTheDeadline()
{
    StalledSecretStore stalled;
    {
        KeyringQueue keyring(stalled, std::chrono::milliseconds(200));
        m_pipeline = std::make_unique<Pipeline>(m_platform->services(), m_platform->settings(), keyring, m_delegate,
                                                restoreWindow);
        m_platform->pasteboard->simulateExternalCopy(userCopy(jiraLink(QStringLiteral("ABC-7"))));

        m_pipeline->run(true);
        QVERIFY(stalled.waitForRead());
        QTRY_VERIFY(m_notifier->messages().contains(jiraLocked));
        QCOMPARE(m_delegate.assignments, (QList<bool>{true, false}));
        QCOMPARE(m_delegate.preferencesOpened, 0);
        QVERIFY(!pipelineLines().contains(QStringLiteral("enrich: no Jira token configured")));
        // The hotkey works again at once, though the keyring still has not answered.
        clearLogNow();
        m_pipeline->run(true);
        QCOMPARE(pipelineLines().value(1), QStringLiteral("enrich: detected Jira key ABC-7"));
        QTRY_VERIFY(m_notifier->messages().count(jiraLocked) == 2);
        m_pipeline.reset();
        stalled.release(2);
    }
}

void TestPipeline::listCopyOnly_data()
{
    QTest::addColumn<PasteFormat>("format");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("html");
    const QString one = site + QStringLiteral("/browse/ABC-1");
    const QString two = site + QStringLiteral("/browse/ABC-2");
    const QString three = site + QStringLiteral("/browse/ABC-3");
    QTest::newRow("rich link") << PasteFormat::richLink
                               << QStringLiteral("ABC-1 First (%1)\n%2\nABC-3 Third (%3)").arg(one, two, three)
                               << QStringLiteral("<a href=\"%1\">ABC-1 First</a><br><a href=\"%2\">%2</a><br>"
                                                 "<a href=\"%3\">ABC-3 Third</a>")
                                      .arg(one, two, three);
    QTest::newRow("Markdown") << PasteFormat::markdown
                              << QStringLiteral("[ABC-1 First](%1)\n%2\n[ABC-3 Third](%3)").arg(one, two, three)
                              << QString();
    QTest::newRow("plain text") << PasteFormat::plainText
                                << QStringLiteral("ABC-1 First (%1)\n%2\nABC-3 Third (%3)").arg(one, two, three)
                                << QString();
}

void TestPipeline::listCopyOnly()
{
    QFETCH(PasteFormat, format);
    QFETCH(QString, plain);
    QFETCH(QString, html);
    m_service->setIssue(QStringLiteral("ABC-1"), QStringLiteral("First"));
    m_service->setIssue(QStringLiteral("ABC-3"), QStringLiteral("Third"));
    m_platform->settings().setDisplayTemplate(QStringLiteral("{key} {summary}"));
    m_platform->settings().setPasteFormat(format);
    // In the order copied, the repeat once, the board link as its issue.
    m_platform->pasteboard->simulateExternalCopy({textItem(
        jiraLink(QStringLiteral("ABC-1")) + QStringLiteral(",\n") + jiraLink(QStringLiteral("ABC-2")) +
        QStringLiteral("\n\n") + site + QStringLiteral("/jira/software/c/projects/ABC/boards/1?selectedIssue=ABC-3 ") +
        jiraLink(QStringLiteral("abc-1")))});

    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 15000);
    QCOMPARE(m_notifier->messages(),
             QStringList{QStringLiteral("Copied 3 links; 1 couldn't be fetched: Jira returned HTTP 404: Issue does not "
                                        "exist or you do not have permission to see it.")});
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string), plain);
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::html),
             html.isNull() ? std::nullopt : std::optional<QString>(html));
    const QString formatName = PasteFormats::rawValue(format);
    QCOMPARE(pipelineLines(),
             (QStringList{QStringLiteral("enrich: triggered (pasteAfter=false)"),
                          QStringLiteral("enrich: detected a list of 3 links"),
                          QStringLiteral("enrich: list item 2 failed (Jira returned HTTP 404: Issue does not exist or "
                                         "you do not have permission to see it.)"),
                          QStringLiteral("enrich: clipboard updated for a list of 3 links (format=%1)").arg(formatName),
                          QStringLiteral("notify: Copied 3 links; 1 couldn't be fetched: Jira returned HTTP 404: Issue "
                                         "does not exist or you do not have permission to see it.")}));
    for (const char* key : {"ABC-1", "ABC-2", "ABC-3"})
        QCOMPARE(m_service->requestsTo(QStringLiteral("*/issue/") + QLatin1String(key)).size(), 1);
    QCOMPARE(m_delegate.assignments, (QList<bool>{true, false}));
}

void TestPipeline::aMovedIssueIsWrittenWithItsNewKey_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("expected");
    const QString moved = QStringLiteral("NEW-3 Login fails (%1/browse/NEW-3?focusedCommentId=7)").arg(site);
    QTest::newRow("one link") << jiraLink(QStringLiteral("ABC-12")) + QStringLiteral("?focusedCommentId=7") << moved;
    QTest::newRow("in a list") << jiraLink(QStringLiteral("ABC-12")) + QStringLiteral("?focusedCommentId=7\n") +
                                      jiraLink(QStringLiteral("ABC-1"))
                               << moved + QStringLiteral("\nABC-1 First (%1/browse/ABC-1)").arg(site);
}

void TestPipeline::aMovedIssueIsWrittenWithItsNewKey()
{
    QFETCH(QString, copied);
    QFETCH(QString, expected);
    // An issue moved to another project answers for its old key with its new one.
    m_service->script(QStringLiteral("/ex/jira/*/issue/ABC-12"),
                      AtlassianService::Response::json(
                          200, QJsonObject{{QStringLiteral("key"), QStringLiteral("NEW-3")},
                                           {QStringLiteral("fields"),
                                            QJsonObject{{QStringLiteral("summary"), QStringLiteral("Login fails")}}}}));
    m_service->setIssue(QStringLiteral("ABC-1"), QStringLiteral("First"));
    m_platform->settings().setDisplayTemplate(QStringLiteral("{key} {summary}"));
    m_platform->settings().setPasteFormat(PasteFormat::plainText);
    m_platform->pasteboard->simulateExternalCopy({textItem(copied)});
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 15000);
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string).value_or(QString()), expected);
    QVERIFY(logMessages().contains(QStringLiteral("fetchSummary: issue/ABC-12 moved to NEW-3")));
}

void TestPipeline::listFromASelectionsHtml_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("detected");
    QTest::addColumn<QString>("copied");
    const QString one = site + QStringLiteral("/browse/ABC-1");
    const QString two = site + QStringLiteral("/browse/ABC-2");
    const QString three = site + QStringLiteral("/browse/ABC-3");
    const QString list = QStringLiteral("ABC-1 First (%1)\nABC-2 Second (%2)\nABC-3 Third (%3)").arg(one, two, three);
    // Three links selected on a page and copied, as Firefox, Chromium and LibreOffice offer them: the labels
    // as plain text, the links in the HTML, with another site's link, a repeat and a board link among them.
    // A list of two plain links is still shorter than the HTML's three.
    const QString selection =
        QStringLiteral("<meta charset=\"utf-8\"><ul><li><a href=\"%1\">Login fails</a></li>"
                       "<li><a href=\"https://example.com/x\">elsewhere</a></li>"
                       "<li><a href='%2'>Second</a></li><li><a href=\"%1\">again</a></li>"
                       "<li><a href=\"%3/jira/software/c/projects/ABC/boards/1?a=1&amp;selectedIssue=ABC-3\">"
                       "Third</a></li></ul>")
            .arg(one, two, site);
    QTest::newRow("labels only in the plain text")
        << QStringLiteral("Login fails\nelsewhere\nSecond\nagain\nThird") << selection
        << QStringLiteral("enrich: detected a list of 3 links") << list;
    QTest::newRow("fewer links in the plain text")
        << one + QStringLiteral("\n") + two + QStringLiteral("\nThird") << selection
        << QStringLiteral("enrich: detected a list of 3 links") << list;
    // One link in the HTML stays one link.
    QTest::newRow("one link in the HTML")
        << QStringLiteral("Login fails") << QStringLiteral("<a href=\"%1\">Login fails</a>").arg(one)
        << QStringLiteral("enrich: detected Jira key ABC-1") << QStringLiteral("ABC-1 First (%1)").arg(one);
}

void TestPipeline::listFromASelectionsHtml()
{
    QFETCH(QString, plain);
    QFETCH(QString, html);
    QFETCH(QString, detected);
    QFETCH(QString, copied);
    m_service->setIssue(QStringLiteral("ABC-1"), QStringLiteral("First"));
    m_service->setIssue(QStringLiteral("ABC-3"), QStringLiteral("Third"));
    m_service->setIssue(QStringLiteral("ABC-2"), QStringLiteral("Second"));
    m_platform->settings().setDisplayTemplate(QStringLiteral("{key} {summary}"));
    m_platform->settings().setPasteFormat(PasteFormat::plainText);
    m_platform->pasteboard->simulateExternalCopy(
        {PasteboardItem{{{PasteboardType::string, plain.toUtf8()}, {PasteboardType::html, html.toUtf8()}}}});

    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 15000);
    QCOMPARE(pipelineLines().value(1), detected);
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string).value_or(QString()), copied);
}

void TestPipeline::listPasteRestoresUserCopy()
{
    m_service->setIssue(QStringLiteral("ABC-1"), QStringLiteral("First"), QStringLiteral("Bug"));
    m_service->setIssue(QStringLiteral("ABC-2"), QStringLiteral("Second"), QStringLiteral("Task"));
    const QList<PasteboardItem> copy =
        userCopy(jiraLink(QStringLiteral("ABC-1")) + QStringLiteral(" ") + jiraLink(QStringLiteral("ABC-2")));
    m_platform->pasteboard->simulateExternalCopy(copy);

    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")), 15000);
    QCOMPARE(pipelineLines(), (QStringList{QStringLiteral("enrich: triggered (pasteAfter=true)"),
                                           QStringLiteral("enrich: detected a list of 2 links"),
                                           QStringLiteral("enrich: clipboard updated for a list of 2 links "
                                                          "(format=richLink)"),
                                           QStringLiteral("enrich: pasting with Ctrl+V (default)"),
                                           QStringLiteral("enrich: paste succeeded"),
                                           QStringLiteral("enrich: original clipboard restored")}));
    // Every item fetched: nothing to say beyond the paste itself.
    QVERIFY(m_notifier->requests().isEmpty());
    QCOMPARE(m_keys->sent().size(), 1);
    QCOMPARE(m_platform->pasteboard->contents(), copy);
    // What was pasted is the first of the recent links.
    QCOMPARE(m_pipeline->recent().entries().size(), 1);
    QCOMPARE(m_pipeline->recent().entries().front().label(),
             QStringLiteral("ABC-1 - BUG - First, ABC-2 - TASK - Second"));
}

void TestPipeline::listIntoXtermIsOneLineOnPrimaryToo()
{
    m_service->setIssue(QStringLiteral("ABC-1"), QStringLiteral("First"), QStringLiteral("Bug"));
    m_service->setIssue(QStringLiteral("ABC-2"), QStringLiteral("Second"), QStringLiteral("Task"));
    m_platform->pasteboard->simulateExternalCopy(
        userCopy(jiraLink(QStringLiteral("ABC-1")) + u'\n' + jiraLink(QStringLiteral("ABC-2")) + u'\n'));
    MemoryPasteboard& primary = m_platform->pasteboard->enablePrimarySelection();
    primary.simulateExternalCopy({PasteboardItem{{{PasteboardType::string, "selected words"}}}});
    m_keys->setFocusedWindowClass({QStringLiteral("xterm"), QStringLiteral("XTerm")});
    m_platform->settings().setPasteFormat(PasteFormat::plainText);
    // Nothing put back, so that what the terminal was given stays to be read.
    m_platform->settings().setRestoreClipboardAfterPaste(false);

    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: paste succeeded")), 15000);
    QVERIFY(pipelineLines().contains(QStringLiteral("enrich: pasting with Shift+Insert (xterm)")));
    QCOMPARE(m_keys->sentKeys(),
             (QList<QPair<quint32, quint16>>{{ModifierMask::shift, FakeKeyInjector::insertKeyCode}}));
    // Both links on one line, nothing ending it, on the clipboard and on PRIMARY, which xterm pastes.
    const QString line = QStringLiteral("ABC-1 - BUG - First (") + jiraLink(QStringLiteral("ABC-1")) +
                         QStringLiteral(") ABC-2 - TASK - Second (") + jiraLink(QStringLiteral("ABC-2")) + u')';
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string), line);
    QCOMPARE(primary.stringForType(PasteboardType::string), line);
}

void TestPipeline::userPasteKeysWin()
{
    m_service->setIssue(QStringLiteral("ABC-12"), QStringLiteral("Fix"), QStringLiteral("Bug"));
    m_platform->pasteboard->simulateExternalCopy(userCopy(jiraLink(QStringLiteral("abc-12"))));
    m_platform->defaults->setValue(QStringLiteral("pasteKeys"),
                                   QStringList{QStringLiteral("gedit:Ctrl+Shift+Y"), QStringLiteral("emacs:Ctrl+V")});
    m_keys->setFocusedWindowClass({QStringLiteral("emacs"), QStringLiteral("Emacs")});
    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")), 10000);
    QVERIFY2(pipelineLines().contains(QStringLiteral("enrich: pasting with Ctrl+V (your setting for emacs)")),
             qPrintable(pipelineLines().join(u'\n')));
    QCOMPARE(m_keys->sentKeys(), (QList<QPair<quint32, quint16>>{{ModifierMask::control, quint16(55)}}));
}

void TestPipeline::listWhoseEveryItemFails()
{
    const QList<PasteboardItem> copy =
        userCopy(jiraLink(QStringLiteral("NONE-8")) + QStringLiteral(";") + jiraLink(QStringLiteral("NONE-9")));
    m_platform->pasteboard->simulateExternalCopy(copy);
    m_pipeline->run(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 15000);
    QCOMPARE(m_notifier->messages(),
             QStringList{QStringLiteral("Couldn't fetch any of the 2 links: Jira returned HTTP 404: Issue does not "
                                        "exist or you do not have permission to see it.")});
    QVERIFY(pipelineLines().contains(QStringLiteral("enrich: list fetch failed (Jira returned HTTP 404: Issue does not "
                                                    "exist or you do not have permission to see it.)")));
    QCOMPARE(m_platform->pasteboard->contents(), copy);
    QVERIFY(m_keys->sent().isEmpty());
    QCOMPARE(m_delegate.assignments, (QList<bool>{true, false}));
}

void TestPipeline::listOfMoreThanTwentyFive()
{
    QStringList links;
    for (int n = 1; n <= 27; ++n) {
        m_service->setIssue(QStringLiteral("CAP-%1").arg(n), QStringLiteral("Item %1").arg(n));
        links.append(jiraLink(QStringLiteral("CAP-%1").arg(n)));
    }
    m_platform->settings().setDisplayTemplate(QStringLiteral("{summary}"));
    m_platform->settings().setPasteFormat(PasteFormat::plainText);
    m_platform->pasteboard->simulateExternalCopy({textItem(links.join(QLatin1Char('\n')))});
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 15000);
    const QStringList lines =
        m_platform->pasteboard->stringForType(PasteboardType::string).value_or(QString()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 25);
    QCOMPARE(lines.front(), QStringLiteral("Item 1 (%1)").arg(links.front()));
    QCOMPARE(lines.back(), QStringLiteral("Item 25 (%1)").arg(links.at(24)));
    QVERIFY(pipelineLines().contains(
        QStringLiteral("enrich: only the first 25 links of the list are enriched; 2 more left out")));
    QVERIFY(m_service->requestsTo(QStringLiteral("*/issue/CAP-26")).isEmpty());
}

void TestPipeline::listNeedsEachProductsToken()
{
    setTokens(jiraToken, noToken);
    const QList<PasteboardItem> copy =
        userCopy(jiraLink(QStringLiteral("ABC-1")) + QStringLiteral("\n") + pageLink(QStringLiteral("4242")));
    m_platform->pasteboard->simulateExternalCopy(copy);
    m_pipeline->run(true);
    QTRY_COMPARE(m_notifier->messages().size(), 1);
    QCOMPARE(m_notifier->messages(),
             QStringList{QStringLiteral("Confluence API token not set. Add one in Preferences \u2192 Connection.")});
    QCOMPARE(m_delegate.preferencesOpened, 1);
    QCOMPARE(m_platform->pasteboard->contents(), copy);
    QVERIFY(m_service->requests().isEmpty());
    QVERIFY(!m_delegate.isFetching());
}

void TestPipeline::twoSitesWithTheirOwnCloudIds()
{
    // The second site has its own cloud ID, cached from an earlier run; its issues live under that ID.
    const QString beta = QStringLiteral("https://beta.example.invalid");
    m_platform->settings().setOtherSiteURLs({beta});
    m_platform->settings().setCloudIdOfSite(1, QStringLiteral("beta-cloud"));
    m_service->setIssue(QStringLiteral("ABC-1"), QStringLiteral("On the first site"));
    m_service->script(
        QStringLiteral("/ex/jira/beta-cloud/rest/api/3/issue/XYZ-9"),
        AtlassianService::Response::json(
            200, QJsonObject{{QStringLiteral("key"), QStringLiteral("XYZ-9")},
                             {QStringLiteral("fields"),
                              QJsonObject{{QStringLiteral("summary"), QStringLiteral("On the second")}}}}));
    m_platform->settings().setDisplayTemplate(QStringLiteral("{key} {summary}"));
    m_platform->settings().setPasteFormat(PasteFormat::plainText);

    // A list with a link of each site.
    m_platform->pasteboard->simulateExternalCopy(
        {textItem(jiraLink(QStringLiteral("ABC-1")) + QStringLiteral("\n") + beta + QStringLiteral("/browse/XYZ-9"))});
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 15000);
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string),
             QStringLiteral("ABC-1 On the first site (%1)\nXYZ-9 On the second (%2/browse/XYZ-9)")
                 .arg(jiraLink(QStringLiteral("ABC-1")), beta));
    QCOMPARE(m_service->requestsTo(QStringLiteral("/ex/jira/") + m_service->cloudId() + QStringLiteral("/*")).size(),
             1);
    QCOMPARE(m_service->requestsTo(QStringLiteral("/ex/jira/beta-cloud/*")).size(), 1);

    // One link of the second site alone goes to the second site's cloud too.
    waitUntilIdle();
    m_service->clearRequests();
    m_platform->pasteboard->simulateExternalCopy({textItem(beta + QStringLiteral("/browse/xyz-9"))});
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 2, 15000);
    QCOMPARE(m_notifier->messages().at(1),
             QStringLiteral("Clipboard: XYZ-9 On the second (%1/browse/XYZ-9)").arg(beta));
    QCOMPARE(m_service->requestsTo(QStringLiteral("/ex/jira/beta-cloud/*")).size(), 1);
    QCOMPARE(m_platform->settings().cloudIdOfSite(0), m_service->cloudId());
}

void TestPipeline::eachSiteDiscoversItsOwnCloudId()
{
    // Two sites, neither with a cloud ID yet: each tenant endpoint is asked once, and each site keeps its own.
    AtlassianService first;
    AtlassianService second;
    first.setTenantCloudId(QStringLiteral("a1a1a1a1-0000-4000-8000-00000000a1a1"));
    second.setTenantCloudId(QStringLiteral("b2b2b2b2-0000-4000-8000-00000000b2b2"));
    const QJsonObject issue{
        {QStringLiteral("fields"), QJsonObject{{QStringLiteral("summary"), QStringLiteral("Summary")}}}};
    // The gateway is the local service of the fixture; it answers for both clouds.
    m_service->script(QStringLiteral("/ex/jira/a1a1a1a1-0000-4000-8000-00000000a1a1/rest/api/3/issue/ABC-1"),
                      AtlassianService::Response::json(200, issue));
    m_service->script(QStringLiteral("/ex/jira/b2b2b2b2-0000-4000-8000-00000000b2b2/rest/api/3/issue/XYZ-2"),
                      AtlassianService::Response::json(200, issue));
    Settings& settings = m_platform->settings();
    settings.setBaseURL(first.baseURL());
    settings.setOtherSiteURLs({second.baseURL()});
    QCOMPARE(settings.cloudIdOfSite(0), QString());
    settings.setDisplayTemplate(QStringLiteral("{key}"));
    settings.setPasteFormat(PasteFormat::plainText);

    m_platform->pasteboard->simulateExternalCopy({textItem(first.baseURL() + QStringLiteral("/browse/ABC-1 ") +
                                                           second.baseURL() + QStringLiteral("/browse/XYZ-2"))});
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 15000);
    QCOMPARE(m_platform->pasteboard->stringForType(PasteboardType::string),
             QStringLiteral("ABC-1 (%1/browse/ABC-1)\nXYZ-2 (%2/browse/XYZ-2)").arg(first.baseURL(), second.baseURL()));
    QCOMPARE(first.requestsTo(QStringLiteral("/_edge/tenant_info")).size(), 1);
    QCOMPARE(second.requestsTo(QStringLiteral("/_edge/tenant_info")).size(), 1);
    QCOMPARE(settings.cloudIdOfSite(0), QStringLiteral("a1a1a1a1-0000-4000-8000-00000000a1a1"));
    QCOMPARE(settings.cloudIdOfSite(1), QStringLiteral("b2b2b2b2-0000-4000-8000-00000000b2b2"));

    // The next list asks no tenant endpoint.
    waitUntilIdle();
    m_platform->pasteboard->simulateExternalCopy({textItem(first.baseURL() + QStringLiteral("/browse/ABC-1 ") +
                                                           second.baseURL() + QStringLiteral("/browse/XYZ-2"))});
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 2, 15000);
    QCOMPARE(first.requestsTo(QStringLiteral("/_edge/tenant_info")).size(), 1);
    QCOMPARE(second.requestsTo(QStringLiteral("/_edge/tenant_info")).size(), 1);
}

void TestPipeline::rejectionNamesTheSite()
{
    const QString beta = QStringLiteral("https://beta.example.invalid");
    m_platform->settings().setOtherSiteURLs({beta});
    m_platform->settings().setCloudIdOfSite(1, QStringLiteral("beta-cloud"));
    m_service->script(
        QStringLiteral("/ex/jira/beta-cloud/*"),
        AtlassianService::Response::json(401, QJsonObject{{QStringLiteral("message"), QStringLiteral("no")}}));
    m_platform->pasteboard->simulateExternalCopy({textItem(beta + QStringLiteral("/browse/XYZ-9"))});
    m_pipeline->run(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 15000);
    QCOMPARE(m_notifier->messages(),
             QStringList{QStringLiteral("Jira returned HTTP 401 for beta.example.invalid: no")});

    // With one site the message is as it always was.
    waitUntilIdle();
    m_platform->settings().setOtherSiteURLs({});
    m_service->script(
        QStringLiteral("/ex/jira/*"),
        AtlassianService::Response::json(403, QJsonObject{{QStringLiteral("message"), QStringLiteral("no")}}));
    m_platform->pasteboard->simulateExternalCopy({textItem(jiraLink(QStringLiteral("ABC-1")))});
    m_pipeline->run(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 2, 15000);
    QCOMPARE(m_notifier->messages().at(1), QStringLiteral("Jira returned HTTP 403: no"));
}

void TestPipeline::shortLinkLooksUpTheSpace()
{
    m_service->setCredentials(email, confluenceToken);
    m_service->setPage(QStringLiteral("201819180"), QStringLiteral("Runbook"), QStringLiteral("77"));
    m_service->setSpace(QStringLiteral("77"), QStringLiteral("OPS"));
    m_platform->settings().setConfluenceTemplate(QStringLiteral("{title} in {space}"));
    m_platform->settings().setPasteFormat(PasteFormat::markdown);
    m_platform->pasteboard->simulateExternalCopy({textItem(site + QStringLiteral("/wiki/x/LIQHD"))});

    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 15000);
    const QString written = QStringLiteral("[Runbook in OPS](%1/wiki/spaces/OPS/pages/201819180)").arg(site);
    QCOMPARE(m_notifier->messages(), QStringList{QStringLiteral("Clipboard: ") + written});
    QCOMPARE(m_service->requestsTo(QStringLiteral("*/wiki/api/v2/pages/201819180")).size(), 1);
    QCOMPARE(m_service->requestsTo(QStringLiteral("*/wiki/api/v2/spaces/77")).size(), 1);

    // A space that cannot be read leaves the page's id link and an empty space, and the default template's
    // separator goes with it.
    waitUntilIdle();
    m_service->setPage(QStringLiteral("201819180"), QStringLiteral("Runbook"), QStringLiteral("78"));
    m_platform->settings().setConfluenceTemplate(Settings::defaultConfluenceTemplate);
    m_platform->pasteboard->simulateExternalCopy({textItem(site + QStringLiteral("/wiki/x/LIQHD"))});
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 2, 15000);
    QCOMPARE(m_notifier->messages().at(1),
             QStringLiteral("Clipboard: [Runbook](%1/wiki/pages/viewpage.action?pageId=201819180)").arg(site));
}

void TestPipeline::linksByIdReachBlogPosts_data()
{
    QTest::addColumn<QString>("copied");
    QTest::newRow("short link") << site + QStringLiteral("/wiki/x/OTA");
    QTest::newRow("view action") << site + QStringLiteral("/wiki/pages/viewpage.action?pageId=12345");
}

void TestPipeline::linksByIdReachBlogPosts()
{
    // A link by id says nothing of the content's type: the pages collection does not know blog posts, so on
    // its "not found" the blog posts are asked.
    QFETCH(QString, copied);
    m_service->setCredentials(email, confluenceToken);
    m_service->setBlogPost(QStringLiteral("12345"), QStringLiteral("Release notes"), QStringLiteral("77"));
    m_service->setSpace(QStringLiteral("77"), QStringLiteral("NEWS"));
    m_platform->settings().setConfluenceTemplate(QStringLiteral("{type}: {title} in {space}"));
    m_platform->settings().setPasteFormat(PasteFormat::markdown);
    m_platform->pasteboard->simulateExternalCopy({textItem(copied)});

    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 1, 15000);
    QCOMPARE(m_notifier->messages(),
             QStringList{
                 QStringLiteral("Clipboard: [Blog: Release notes in NEWS](%1/wiki/spaces/NEWS/blog/12345)").arg(site)});
    QCOMPARE(m_service->requestsTo(QStringLiteral("*/wiki/api/v2/pages/12345")).size(), 1);
    QCOMPARE(m_service->requestsTo(QStringLiteral("*/wiki/api/v2/blogposts/12345")).size(), 1);

    // Content in neither collection is the page's "not found".
    waitUntilIdle();
    m_platform->pasteboard->simulateExternalCopy({textItem(site + QStringLiteral("/wiki/x/AQ"))});
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier->messages().size(), 2, 15000);
    QCOMPARE(m_notifier->messages().at(1), QStringLiteral("Confluence returned HTTP 404"));
}

void TestPipeline::recentLinkPastedAgainWithoutFetch()
{
    m_service->setIssue(QStringLiteral("ABC-12"), QStringLiteral("Fix the frobnicator"), QStringLiteral("Bug"));
    m_platform->pasteboard->simulateExternalCopy(userCopy(jiraLink(QStringLiteral("ABC-12"))));
    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")), 15000);
    QCOMPARE(m_pipeline->recent().entries().size(), 1);
    const RecentLinks::Entry entry = m_pipeline->recent().entries().front();
    QCOMPARE(entry.label(), QStringLiteral("ABC-12 - BUG - Fix the frobnicator"));

    // Later, with something else copied.
    const QList<PasteboardItem> later = userCopy(QStringLiteral("something else"));
    m_platform->pasteboard->simulateExternalCopy(later);
    m_service->clearRequests();
    const qsizetype callsBefore = m_platform->pasteboard->calls().size();
    clearLogNow();
    m_pipeline->repaste(entry);
    QTRY_VERIFY_WITH_TIMEOUT(pipelineLines().contains(QStringLiteral("enrich: original clipboard restored")), 15000);
    QCOMPARE(
        pipelineLines(),
        (QStringList{QStringLiteral("enrich: pasting a recent link again"),
                     QStringLiteral("enrich: clipboard updated for a recent link (format=richLink)"),
                     QStringLiteral("enrich: pasting with Ctrl+V (default)"), QStringLiteral("enrich: paste succeeded"),
                     QStringLiteral("enrich: original clipboard restored")}));
    QVERIFY(m_service->requests().isEmpty());
    QCOMPARE(m_keys->sent().size(), 2);
    QCOMPARE(
        m_platform->pasteboard->calls().mid(callsBefore),
        (QStringList{QStringLiteral("clear"), QStringLiteral("setString:text/html"), QStringLiteral("setData:text/rtf"),
                     QStringLiteral("setString:text/plain"), QStringLiteral("clear"), QStringLiteral("writeItems:1")}));
    QCOMPARE(m_platform->pasteboard->contents(), later);
}

QTEST_MAIN(TestPipeline)
#include "tst_pipeline.moc"
