// SPDX-License-Identifier: GPL-3.0-or-later
// From trigger to pasted link on the real X server: the user's clipboard belongs to another program, the
// focused window is another program's rich-text field, the issue comes from the local Atlassian service.
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "enrichment/ClipboardRestorer.h"
#include "enrichment/Pipeline.h"
#include "enrichment/PipelineHost.h"
#include "platform/fake/FakeNotifier.h"
#include "platform/fake/FakeUrlOpener.h"
#include "platform/fake/MemorySecretStore.h"
#include "platform/KeyInjector.h"
#include "platform/linux/QProcessRunner.h"
#include "platform/linux/QtClipboardPasteboard.h"
#include "platform/linux/X11KeyInjector.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/DesktopClients.h"
#include "tests/support/FakePlatform.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <atomic>

namespace {
const QString site = QStringLiteral("https://acme.example.invalid");
const QString email = QStringLiteral("me@example.com");
const QString token = QStringLiteral("jira-secret");

class DelegateDouble final : public PipelineHost {
public:
    bool isFetching() const override { return m_fetching; }
    void setFetching(bool fetching) override { m_fetching = fetching; }
    void openPreferences() override {}
    void showAccessibilityAlert(const QString&) override {}

private:
    bool m_fetching = false;
};

// The real key injector, noting when the paste shortcut is handed to it (for the speed measurement).
class TimedInjector final : public KeyInjector {
public:
    TimedInjector(std::unique_ptr<KeyInjector> real, const QElapsedTimer* clock)
        : m_real(std::move(real)), m_clock(clock)
    {
    }
    bool canInjectKeys() override { return m_real->canInjectKeys(); }
    QList<LayoutKey> plainLevelKeys() override { return m_real->plainLevelKeys(); }
    bool keyboardGrabbedElsewhere() override { return m_real->keyboardGrabbedElsewhere(); }
    QStringList focusedWindowClass() override { return m_real->focusedWindowClass(); }
    bool sendPasteShortcut(quint16 keyCode, bool withShift) override
    {
        sentAtNs = m_clock->nsecsElapsed();
        return m_real->sendPasteShortcut(keyCode, withShift);
    }
    bool canReachFocusedWindow() override { return m_real->canReachFocusedWindow(); }
    bool fallbackToolReachesFocusedWindow() override { return m_real->fallbackToolReachesFocusedWindow(); }

    std::atomic<qint64> sentAtNs = -1;

private:
    std::unique_ptr<KeyInjector> m_real;
    const QElapsedTimer* m_clock;
};

QByteArray userHtml(const QString& link)
{
    return (QStringLiteral("<meta charset=\"utf-8\"><a href=\"") + link + QStringLiteral("\">the issue \u2014 ") +
            QStringLiteral("caf\u00e9</a>"))
        .toUtf8();
}
} // namespace

class TestX11Delivery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pastesRichLinkAndRestoresUserCopy();
    void heldHotkeyModifiersDoNotReachTarget();
    void terminalGetsCtrlShiftV();
    void frozenOwnerCostsOneTimeoutPerTrigger();
    void benchTriggerToPasteKey();

private:
    QString link(const QString& key) const { return site + QStringLiteral("/browse/") + key; }
    /// Puts the user's copy (HTML + text, held by another program) on the clipboard.
    std::unique_ptr<DesktopClient> userCopy(const QString& text, const QByteArray& html);
    bool logHas(const QString& line) const { return logMessages().contains(line); }
    /// Waits for the log line inside a running event loop, as the application's main thread waits.
    bool waitForLogLine(const QString& line, int timeoutMs) const;

    std::unique_ptr<AtlassianService> m_service;
    std::unique_ptr<FakePlatform> m_platform;
    // The desktop's own clipboard, keyboard and processes; the rest of the services stay fakes.
    std::unique_ptr<QtClipboardPasteboard> m_pasteboard;
    std::unique_ptr<QProcessRunner> m_processes;
    std::unique_ptr<TimedInjector> m_injector;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<Pipeline> m_pipeline;
    DelegateDouble m_delegate;
    FakeNotifier* m_notifier = nullptr;
    QElapsedTimer m_clock;
    TimedInjector* m_keys = nullptr;
};

void TestX11Delivery::initTestCase()
{
    m_service = std::make_unique<AtlassianService>();
    m_clock.start();
}

void TestX11Delivery::init()
{
    m_service->clearScripts();
    m_service->setCredentials(email, token);
    m_service->setIssue(QStringLiteral("ABC-12"), QStringLiteral("Fix the <frobnicator>"), QStringLiteral("Bug"),
                        QStringLiteral("Open"));
    m_platform = std::make_unique<FakePlatform>(QVariantMap{
        {QStringLiteral("jiraBaseURL"), site},
        {QStringLiteral("jiraEmail"), email},
        {QStringLiteral("jiraCloudId"), m_service->cloudId()},
        {QStringLiteral("apiGatewayURL"), m_service->gatewayURL()},
    });
    // The desktop's own clipboard and keyboard; only the keyring and the banners stay in memory.
    m_pasteboard = std::make_unique<QtClipboardPasteboard>();
    m_processes = std::make_unique<QProcessRunner>();
    m_injector = std::make_unique<TimedInjector>(std::make_unique<X11KeyInjector>(), &m_clock);
    m_keys = m_injector.get();
    const Services& fakes = m_platform->services();
    m_services =
        std::make_unique<Services>(Services{*m_pasteboard, fakes.defaults, fakes.secrets, fakes.http, fakes.hotkeys,
                                            *m_injector, fakes.notifier, *m_processes, fakes.urls});
    m_platform->secrets->seed(AppInfo::keychainService, AppInfo::keychainAccount, token.toUtf8());
    m_notifier = m_platform->notifier;
    m_pipeline = std::make_unique<Pipeline>(*m_services, m_platform->settings(), m_platform->keyring(), m_delegate);
    QVERIFY(m_keys->canInjectKeys());
}

void TestX11Delivery::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate.isFetching() && !m_pipeline->restorer().isDelivering(), 20000);
    // The pasteboard goes with the X connection's users; the next test makes its own.
    m_pipeline.reset();
    m_services.reset();
    m_injector.reset();
    m_processes.reset();
    m_pasteboard.reset();
}

std::unique_ptr<DesktopClient> TestX11Delivery::userCopy(const QString& text, const QByteArray& html)
{
    auto owner = DesktopClient::owner({{PasteboardType::html, html}, {PasteboardType::string, text.toUtf8()}});
    [&] { QTRY_VERIFY_WITH_TIMEOUT(owner->hasLine(QStringLiteral("ready")), 10000); }();
    [&] { QTRY_COMPARE_WITH_TIMEOUT((*m_pasteboard).stringForType(PasteboardType::string), text, 10000); }();
    return owner;
}

bool TestX11Delivery::waitForLogLine(const QString& line, int timeoutMs) const
{
    // QTRY_* polls with 10 ms sleeps between passes of the event queue, so a hand-back to the main queue would
    // wait there for up to 10 ms; the application's idle event loop runs it at once. Sleep in the event loop.
    QSignalSpy changed(&m_platform->log(), &LogStore::entriesChanged);
    const QDeadlineTimer deadline(timeoutMs);
    while (!logHas(line)) {
        if (deadline.hasExpired())
            return false;
        changed.wait(int(deadline.remainingTime()));
    }
    return true;
}

void TestX11Delivery::pastesRichLinkAndRestoresUserCopy()
{
    auto target = DesktopClient::target();
    QTRY_VERIFY_WITH_TIMEOUT(target->hasLine(QStringLiteral("ready")), 10000);
    const QString url = link(QStringLiteral("ABC-12"));
    const QByteArray html = userHtml(url);
    auto owner = userCopy(url, html);

    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("enrich: original clipboard restored")), 15000);
    QVERIFY(logHas(QStringLiteral("enrich: paste succeeded")));

    // The field received a hyperlink with the rendered title.
    QTRY_VERIFY_WITH_TIMEOUT(!target->payloads(QStringLiteral("html")).isEmpty(), 5000);
    const QString received = QString::fromUtf8(target->payloads(QStringLiteral("html")).constLast());
    QVERIFY2(received.contains(QStringLiteral("href=\"") + url + u'"'), qPrintable(received));
    QCOMPARE(QString::fromUtf8(target->payloads(QStringLiteral("plain")).constLast()),
             QStringLiteral("ABC-12 - BUG - Fix the <frobnicator>"));
    QVERIFY(target->hasLine(QStringLiteral("key Ctrl+V")));

    // Another program reads the user's own copy back, byte for byte, after the owner has even gone.
    owner.reset();
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("text/html")), html);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), url.toUtf8());
    QVERIFY(m_notifier->requests().isEmpty());
}

void TestX11Delivery::heldHotkeyModifiersDoNotReachTarget()
{
    auto target = DesktopClient::target();
    QTRY_VERIFY_WITH_TIMEOUT(target->hasLine(QStringLiteral("ready")), 10000);
    const QString url = link(QStringLiteral("ABC-12"));
    const QByteArray html = userHtml(url);
    auto owner = userCopy(url, html);

    // The user is still holding the hotkey's modifiers when the paste is due, and keeps holding them.
    QVERIFY(
        DesktopClients::run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("ctrl+alt+super")}));
    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("enrich: original clipboard restored")), 15000);
    QVERIFY(
        DesktopClients::run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+alt+super")}));

    QTRY_VERIFY_WITH_TIMEOUT(!target->payloads(QStringLiteral("plain")).isEmpty(), 5000);
    QCOMPARE(QString::fromUtf8(target->payloads(QStringLiteral("plain")).constLast()),
             QStringLiteral("ABC-12 - BUG - Fix the <frobnicator>"));
    QStringList keys;
    for (const QString& line : target->lines()) {
        if (line.startsWith(QStringLiteral("key ")))
            keys.append(line);
    }
    QCOMPARE(keys, QStringList{QStringLiteral("key Ctrl+V")});
    owner.reset();
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("text/html")), html);
}

void TestX11Delivery::terminalGetsCtrlShiftV()
{
    auto terminal = DesktopClient::target(QStringLiteral("konsole"));
    QTRY_VERIFY_WITH_TIMEOUT(terminal->hasLine(QStringLiteral("ready")), 10000);
    const QString url = link(QStringLiteral("ABC-12"));
    auto owner = userCopy(url, userHtml(url));

    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("enrich: original clipboard restored")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(terminal->hasLine(QStringLiteral("key Ctrl+Shift+V")), 5000);
    QVERIFY(!terminal->hasLine(QStringLiteral("key Ctrl+V")));
}

void TestX11Delivery::frozenOwnerCostsOneTimeoutPerTrigger()
{
    auto xclip = DesktopClient::xclip(link(QStringLiteral("ABC-12")).toUtf8(), QStringLiteral("UTF8_STRING"));
    QTRY_COMPARE_WITH_TIMEOUT((*m_pasteboard).stringForType(PasteboardType::string), link(QStringLiteral("ABC-12")),
                              10000);
    // A new copy by the program that then hangs.
    xclip.reset();
    auto frozen = DesktopClient::xclip(link(QStringLiteral("ABC-13")).toUtf8(), QStringLiteral("UTF8_STRING"));
    const qint64 before = (*m_pasteboard).changeCount();
    QTRY_VERIFY_WITH_TIMEOUT((*m_pasteboard).changeCount() != before, 10000);
    QTest::qWait(100);
    frozen->stop();

    QElapsedTimer timer;
    timer.start();
    m_pipeline->run(true);
    const qint64 first = timer.restart();
    m_pipeline->run(true);
    const qint64 second = timer.elapsed();
    qInfo("frozen owner: first trigger blocked %lld ms, the next %lld ms", first, second);
    // Each trigger asks the owner afresh and gives up after one selection timeout (Qt's is 5 s).
    QVERIFY2(first < 2 * 5000, QByteArray::number(first).constData());
    QVERIFY2(second < 2 * 5000, QByteArray::number(second).constData());
    const QStringList lines = logMessages();
    QCOMPARE(std::count_if(lines.cbegin(), lines.cend(),
                           [](const QString& line) {
                               return line.startsWith(QStringLiteral("enrich: clipboard empty or not text"));
                           }),
             2);
    QVERIFY(!m_pipeline->restorer().isDelivering());

    // Once it goes on, the next trigger reads its copy, although nobody copied anything meanwhile.
    frozen->resume();
    // It first answers the requests it had queued while stopped; answers that late are no one's any more.
    QTest::qWait(300);
    m_service->setIssue(QStringLiteral("ABC-13"), QStringLiteral("Thawed"), QStringLiteral("Task"));
    m_pipeline->run(true);
    QVERIFY2(logHas(QStringLiteral("enrich: detected Jira key ABC-13")), qPrintable(logMessages().join(u'\n')));
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("enrich: original clipboard restored")), 15000);
}

void TestX11Delivery::benchTriggerToPasteKey()
{
    if (qEnvironmentVariableIntValue("ORVALIN_BENCH") != 1)
        QSKIP("a measurement; run with ORVALIN_BENCH=1");
    auto target = DesktopClient::target();
    QTRY_VERIFY_WITH_TIMEOUT(target->hasLine(QStringLiteral("ready")), 10000);
    const QString url = link(QStringLiteral("ABC-12"));
    QList<double> aboveWaitMs;
    for (int round = 0; round < 40; ++round) {
        // Each round the user's copy is held by another program again, as after a copy in a browser.
        auto owner = userCopy(url, userHtml(url));
        clearLogNow();
        m_keys->sentAtNs = -1;
        const qint64 startNs = m_clock.nsecsElapsed();
        m_pipeline->run(true);
        QVERIFY(waitForLogLine(QStringLiteral("enrich: original clipboard restored"), 15000));
        QVERIFY(m_keys->sentAtNs > 0);
        aboveWaitMs.append(double(m_keys->sentAtNs - startNs) / 1e6 - 50.0);
    }
    std::sort(aboveWaitMs.begin(), aboveWaitMs.end());
    const double median = aboveWaitMs.at(aboveWaitMs.size() / 2);
    const double p95 = aboveWaitMs.at(qsizetype(0.95 * double(aboveWaitMs.size() - 1)));
    qInfo("trigger to paste key, above the fixed 50 ms wait, %lld rounds: median %.2f ms, 95th percentile %.2f ms, "
          "max %.2f ms",
          qlonglong(aboveWaitMs.size()), median, p95, aboveWaitMs.constLast());
}

QTEST_MAIN(TestX11Delivery)
#include "tst_x11delivery.moc"
