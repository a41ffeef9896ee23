// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppDelegate.h"
#include "app/HotkeyManager.h"
#include "app/ShellWindow.h"
#include "app/UpdateController.h"
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "core/Settings.h"
#include "enrichment/Pipeline.h"
#include "platform/fake/FakeHotkeyRegistrar.h"
#include "platform/fake/FakeNotifier.h"
#include "platform/fake/MemorySecretStore.h"
#include "tests/support/FakePlatform.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestAppDelegate final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void missingCredentialsOpenPreferencesAfterLaunch_data();
    void missingCredentialsOpenPreferencesAfterLaunch();
    void configuredLaunchOpensNothing();
    void statusMenuItemsInOrder();
    void recentMenuFollowsTheLinksWritten();
    void windowsAreKeptAndTheTaskbarFollowsThem();
    void newPrimaryHotkeyRetitlesMenuAndAbout();
    void recordedHotkeyRegistersOnceAsAWhole();
    void bothUpdateItemsReachTheUpdater();
    void fetchDimsTheTrayIconOnly();
    void aBannerTheDesktopCannotShowIsTheTrayTooltip();
    void menuItemsRunThePipeline_data();
    void menuItemsRunThePipeline();
    void windowsHaveNoMenuBarAndCtrlQQuits();
    void preferencesWindowIsFixedAndKeepsItsWholeContent();
    void logWindowOpensCentredOnTheScreen();
    void windowsAreWindowsAndCtrlWClosesThem();

private:
    void configure(bool email, bool token);
    QStringList titles(const QMenu* menu) const;

    std::unique_ptr<FakePlatform> m_platform;
    FakeNotifier* m_notifier = nullptr;
    FakeHotkeyRegistrar* m_hotkeys = nullptr;
    std::unique_ptr<HotkeyManager> m_hotkeyManager;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<Pipeline> m_pipeline;
};

void TestAppDelegate::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_notifier = m_platform->notifier;
    m_hotkeys = m_platform->hotkeys;
}

void TestAppDelegate::cleanup()
{
    m_pipeline.reset();
    m_delegate.reset();
    m_hotkeyManager.reset();
    m_platform.reset();
}

void TestAppDelegate::configure(bool email, bool token)
{
    if (email)
        m_platform->settings().setEmail(QStringLiteral("dev@example.org"));
    if (token)
        m_platform->secrets->seed(AppInfo::keychainService, AppInfo::keychainAccount, "jira-token");
    clearLogNow();
    // Put together as main() does it, from the fakes.
    m_hotkeyManager = std::make_unique<HotkeyManager>(*m_platform->hotkeys);
    m_delegate = std::make_unique<AppDelegate>(AppDelegate::Dependencies{m_platform->services(), m_platform->settings(),
                                                                         m_platform->log(), m_platform->keyring(),
                                                                         *m_hotkeyManager, nullptr});
    m_pipeline =
        std::make_unique<Pipeline>(m_platform->services(), m_platform->settings(), m_platform->keyring(), *m_delegate);
    connect(m_delegate.get(), &AppDelegate::enrichRequested, m_pipeline.get(), &Pipeline::run);
    m_delegate->start();
}

QStringList TestAppDelegate::titles(const QMenu* menu) const
{
    QStringList result;
    for (const QAction* action : menu->actions())
        result.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return result;
}

void TestAppDelegate::missingCredentialsOpenPreferencesAfterLaunch_data()
{
    QTest::addColumn<bool>("email");
    QTest::addColumn<bool>("token");
    QTest::newRow("nothing set") << false << false;
    QTest::newRow("no e-mail") << false << true;
    QTest::newRow("no Jira token") << true << false;
}

void TestAppDelegate::missingCredentialsOpenPreferencesAfterLaunch()
{
    QFETCH(bool, email);
    QFETCH(bool, token);
    configure(email, token);

    // Launch finishes first: the window and the banner come on a later turn (the keyring answers later too).
    QVERIFY(!m_delegate->preferencesWindow());
    QVERIFY(m_notifier->requests().isEmpty());
    const QStringList launch{
        // The fake clipboard tells of no copies, as a desktop where they can't be seen.
        QStringLiteral("copy: fetching on copy isn't available on this desktop; titles are fetched at the press"),
        QStringLiteral("app: launched (version ") + AppInfo::version + QLatin1Char(')'),
        QStringLiteral("app: no system tray yet; the hotkey works meanwhile"),
        QStringLiteral("hotkey: installing 1 combo(s)"),
        QStringLiteral("app: missing credentials, opening preferences"),
    };
    if (email)
        QCOMPARE(logMessages(), launch.mid(0, 4));
    else
        QCOMPARE(logMessages(), launch);
    QTRY_VERIFY(logMessages().size() >= launch.size());
    QCOMPARE(logMessages().mid(0, launch.size()), launch);

    QTRY_VERIFY(m_delegate->preferencesWindow());
    QVERIFY(m_delegate->preferencesWindow()->isVisible());
    QCOMPARE(m_delegate->preferencesWindow()->windowTitle(), QStringLiteral("Settings"));
    QVERIFY(m_delegate->isRegular());
    QTRY_COMPARE(m_notifier->messages(),
                 QStringList{QStringLiteral("Set your Atlassian email + scoped API token in Preferences.")});
    QCOMPARE(m_notifier->requests().constFirst().summary, QStringLiteral("Orvalin"));
}

void TestAppDelegate::configuredLaunchOpensNothing()
{
    configure(true, true);
    // The keyring's answer has come once a request queued behind the launch check is answered.
    bool answered = false;
    m_platform->keyring().loadToken(AppInfo::keychainAccount, this, [&answered](const auto&) { answered = true; });
    QTRY_VERIFY(answered);
    QTest::qWait(20);
    QVERIFY(!m_delegate->preferencesWindow());
    QVERIFY(!m_delegate->isRegular());
    QVERIFY(m_notifier->requests().isEmpty());
    QVERIFY(!logMessages().contains(QStringLiteral("app: missing credentials, opening preferences")));
    QCOMPARE(m_hotkeys->registrations().size(), 1);
}

void TestAppDelegate::statusMenuItemsInOrder()
{
    configure(true, true);
    QMenu* menu = m_delegate->trayMenu();
    QVERIFY(menu);
    QCOMPARE(m_delegate->trayIcon()->contextMenu(), menu);
    // A menu shows "&&" as one "&".
    QCOMPARE(titles(menu),
             (QStringList{QStringLiteral("Enrich && Paste (Ctrl+Alt+Super+V)"), QStringLiteral("Enrich Clipboard Only"),
                          QStringLiteral("Recent"), QStringLiteral("---"), QStringLiteral("Preferences\u2026"),
                          QStringLiteral("View Logs\u2026"), QStringLiteral("---"), QStringLiteral("About Orvalin"),
                          QStringLiteral("Check for Updates\u2026"), QStringLiteral("Quit")}));
    // A tray menu takes no keys: no item shows a shortcut that would do nothing there.
    const auto actions = menu->actions();
    for (const QAction* action : actions) {
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
        QVERIFY(action->icon().isNull());
    }
    QCOMPARE(m_delegate->trayIcon()->toolTip(), QStringLiteral("Orvalin"));
    QVERIFY(!m_delegate->trayIcon()->icon().isNull());
}

void TestAppDelegate::recentMenuFollowsTheLinksWritten()
{
    configure(true, true);
    RecentLinks recent;
    m_delegate->setRecentLinks(recent);
    QMenu* menu = m_delegate->recentMenu();
    QVERIFY(menu);
    // Nothing written yet: the submenu is there but cannot be opened.
    QVERIFY(!menu->menuAction()->isEnabled());

    const RecentLinks::Entry first{{{QStringLiteral("ABC-1 - BUG - Fix login"), QStringLiteral("https://x/1")}},
                                   PasteFormat::richLink};
    const RecentLinks::Entry second{{{QStringLiteral("Tom & Jerry \u2014 ENG"), QStringLiteral("https://x/2")}},
                                    PasteFormat::markdown};
    recent.record(first);
    recent.record(second);
    QVERIFY(menu->menuAction()->isEnabled());
    QCOMPARE(titles(menu),
             (QStringList{QStringLiteral("Tom && Jerry \u2014 ENG"), QStringLiteral("ABC-1 - BUG - Fix login"),
                          QStringLiteral("---"), QStringLiteral("Clear Recent")}));

    // Choosing one asks for exactly that entry again.
    QList<RecentLinks::Entry> asked;
    connect(m_delegate.get(), &AppDelegate::repasteRequested, this,
            [&asked](const RecentLinks::Entry& entry) { asked.append(entry); });
    menu->actions().at(1)->trigger();
    QCOMPARE(asked, QList<RecentLinks::Entry>{first});

    menu->actions().at(3)->trigger();
    QVERIFY(recent.entries().isEmpty());
    QCOMPARE(titles(menu), (QStringList{QStringLiteral("---"), QStringLiteral("Clear Recent")}));
    QVERIFY(!menu->menuAction()->isEnabled());
}

void TestAppDelegate::windowsAreKeptAndTheTaskbarFollowsThem()
{
    configure(true, true);
    m_delegate->openPreferences();
    ShellWindow* preferences = m_delegate->preferencesWindow();
    m_delegate->openLogs();
    ShellWindow* logs = m_delegate->logsWindow();
    QVERIFY(preferences && logs);
    QCOMPARE(logs->windowTitle(), QStringLiteral("Orvalin Logs"));
    QVERIFY(m_delegate->isRegular());

    preferences->close();
    QVERIFY(!preferences->isVisible());
    QVERIFY(m_delegate->isRegular());
    logs->close();
    QVERIFY(!m_delegate->isRegular());

    // Reopening brings back the same windows with their content.
    m_delegate->openPreferences();
    m_delegate->openLogs();
    QCOMPARE(m_delegate->preferencesWindow(), preferences);
    QCOMPARE(m_delegate->logsWindow(), logs);
    QVERIFY(preferences->isVisible() && logs->isVisible());
}

void TestAppDelegate::newPrimaryHotkeyRetitlesMenuAndAbout()
{
    configure(true, true);
    m_platform->settings().setHotkey(KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_Return));
    m_delegate->reinstallHotkey();
    QCOMPARE(m_delegate->trayMenu()->actions().constFirst()->text(),
             QStringLiteral("Enrich && Paste (Shift+Super+Return)"));

    m_delegate->showAbout();
    QMessageBox* about = m_delegate->aboutAlert();
    QVERIFY(about);
    QCOMPARE(about->text(), QStringLiteral("Orvalin for Jira"));
    QCOMPARE(about->informativeText(),
             QStringLiteral("Version ") + AppInfo::version +
                 QStringLiteral("\n\nTurn copied Jira URLs into rich hyperlinks.\n\nHotkey: Shift+Super+Return"));
    QCOMPARE(about->buttons().size(), 1);
    QCOMPARE(about->buttons().constFirst()->text(), QStringLiteral("OK"));
}

// A combination recorded in Preferences reaches the desktop whole: one change, one write of its text and one
// new registration, never the new key with the old modifiers on the way.
void TestAppDelegate::recordedHotkeyRegistersOnceAsAWhole()
{
    configure(true, true);
    m_delegate->openPreferences();
    QTRY_VERIFY(m_delegate->preferencesWindow() && m_delegate->preferencesWindow()->isVisible());
    auto* primary = m_delegate->preferencesWindow()->findChild<QPushButton*>(QStringLiteral("primaryHotkeyButton"));
    QVERIFY(primary);
    QTRY_VERIFY(primary->isVisible());
    QTest::mouseClick(primary, Qt::LeftButton);
    QCOMPARE(primary->text(), QStringLiteral("Press keys\u2026"));

    Settings& settings = m_platform->settings();
    QSignalSpy changed(&settings, &Settings::hotkeyChanged);
    QList<KeyCombo> seen;
    connect(&settings, &Settings::hotkeyChanged, this, [&] { seen.append(settings.hotkey()); });
    m_platform->defaults->clearRecord();
    m_hotkeys->clearCalls();
    clearLogNow();

    // Ctrl+Shift+J (J's X key code is 44).
    QKeyEvent press(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier, 44, 0, 0,
                    QStringLiteral("j"));
    QApplication::sendEvent(primary, &press);
    const KeyCombo recorded(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_J);
    QTRY_COMPARE(settings.hotkey(), recorded);

    QCOMPARE(changed.count(), 1);
    QCOMPARE(seen, QList<KeyCombo>{recorded});
    QCOMPARE(m_platform->defaults->writes(), QList<QStringList>{QStringList{QStringLiteral("hotkey")}});
    QCOMPARE(m_hotkeys->calls(),
             (QStringList{QStringLiteral("unregister 514b5657/1"), QStringLiteral("removePressHandler"),
                          QStringLiteral("installPressHandler"), QStringLiteral("register 514b5657/1 Ctrl+Shift+J")}));
    QTRY_COMPARE(logMessages(), QStringList{QStringLiteral("hotkey: installing 1 combo(s)")});
    QCOMPARE(m_delegate->trayMenu()->actions().constFirst()->text(), QStringLiteral("Enrich && Paste (Ctrl+Shift+J)"));
}

void TestAppDelegate::bothUpdateItemsReachTheUpdater()
{
    configure(true, true);
    QSignalSpy answers(m_delegate->updateController(), &UpdateController::answered);
    m_delegate->trayMenu()->findChild<QAction*>(QStringLiteral("checkForUpdatesAction"))->trigger();
    QTRY_COMPARE(answers.count(), 1);
}

void TestAppDelegate::fetchDimsTheTrayIconOnly()
{
    configure(true, true);
    const qint64 composed = m_delegate->statusIcon().cachedStatusImage()->cacheKey();
    const qint64 normalIcon = m_delegate->trayIcon()->icon().cacheKey();
    m_delegate->setFetching(true);
    QVERIFY(m_delegate->isFetching());
    QVERIFY(m_delegate->trayIcon()->icon().cacheKey() != normalIcon);
    m_delegate->setFetching(false);
    QCOMPARE(m_delegate->statusIcon().cachedStatusImage()->cacheKey(), composed);
}

void TestAppDelegate::aBannerTheDesktopCannotShowIsTheTrayTooltip()
{
    configure(true, true);
    QAction* clipboardOnly = m_delegate->trayMenu()->findChild<QAction*>(QStringLiteral("enrichClipboardOnlyAction"));
    // No notification server, or no session bus: the failed press is said where the user looks, the tray.
    m_notifier->setFailure(QStringLiteral("no session bus"));
    clipboardOnly->trigger();
    QTRY_COMPARE(m_delegate->trayIcon()->toolTip(), QStringLiteral("Orvalin: Clipboard is empty or not text."));
    QVERIFY(logMessages().contains(QStringLiteral("notify: notification service launch failed: no session bus")));
    // A banner that is shown again takes over.
    m_notifier->setFailure(std::nullopt);
    clipboardOnly->trigger();
    QTRY_COMPARE(m_delegate->trayIcon()->toolTip(), QStringLiteral("Orvalin"));
    // So does opening the log, where the message is.
    m_notifier->setFailure(QStringLiteral("no answer"));
    clipboardOnly->trigger();
    QTRY_COMPARE(m_delegate->trayIcon()->toolTip(), QStringLiteral("Orvalin: Clipboard is empty or not text."));
    m_delegate->openLogs();
    QCOMPARE(m_delegate->trayIcon()->toolTip(), QStringLiteral("Orvalin"));
}

void TestAppDelegate::menuItemsRunThePipeline_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("line");
    QTest::newRow("Enrich & Paste") << QStringLiteral("enrichAndPasteAction")
                                    << QStringLiteral("enrich: triggered (pasteAfter=true)");
    QTest::newRow("Enrich Clipboard Only")
        << QStringLiteral("enrichClipboardOnlyAction") << QStringLiteral("enrich: triggered (pasteAfter=false)");
}

void TestAppDelegate::menuItemsRunThePipeline()
{
    QFETCH(QString, action);
    QFETCH(QString, line);
    configure(true, true);
    clearLogNow();
    m_delegate->trayMenu()->findChild<QAction*>(action)->trigger();
    QVERIFY(!logMessages().isEmpty());
    QCOMPARE(logMessages().constFirst(), line);
    // The clipboard is empty: the pipeline says so and stops.
    QCOMPARE(logMessages().at(1), QStringLiteral("enrich: clipboard empty or not text (offered: nothing)"));
}

// Linux windows carry no application menu: neither window has a menu bar, Ctrl+Q quits from either, and the
// fields keep the edit keys Qt gives them.
void TestAppDelegate::windowsHaveNoMenuBarAndCtrlQQuits()
{
    configure(true, true);
    m_delegate->openLogs();
    m_delegate->openPreferences();
    for (ShellWindow* window : {m_delegate->preferencesWindow(), m_delegate->logsWindow()}) {
        QVERIFY(!window->findChild<QMenuBar*>());
        QSignalSpy quit(window, &ShellWindow::quitRequested);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Q,
                        Qt::ControlModifier);
        QCOMPARE(quit.count(), 1);
    }
    // A field's own keys work without a menu: select all and cut, then undo.
    auto* field = m_delegate->preferencesWindow()->findChild<QLineEdit*>();
    QVERIFY(field);
    field->setFocus();
    QTest::keyClicks(field, u"ABC-1"_s);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(field->text().endsWith(u"ABC-1"_s));
}

// Screen readers hear both windows as windows named by their titles; Ctrl+W closes either; the log window
// never gets smaller than its frame.
void TestAppDelegate::windowsAreWindowsAndCtrlWClosesThem()
{
    configure(true, true);
    m_delegate->openLogs();
    ShellWindow* logs = m_delegate->logsWindow();
    logs->resize(300, 200);
    QVERIFY(logs->width() >= 680);
    QVERIFY(logs->height() >= 460);
    m_delegate->openPreferences();
    for (ShellWindow* window : {m_delegate->preferencesWindow(), logs}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Window);
        QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(window->isVisible());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_W,
                        Qt::ControlModifier);
        QVERIFY(!window->isVisible());
    }
    QVERIFY(!m_delegate->isRegular());
}

QTEST_MAIN(TestAppDelegate)
void TestAppDelegate::preferencesWindowIsFixedAndKeepsItsWholeContent()
{
    configure(true, true);
    m_delegate->openPreferences();
    ShellWindow* window = m_delegate->preferencesWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The content is the whole window.
    QCOMPARE(window->content()->size(), QSize(720, 520));
    QCOMPARE(window->content()->y(), 0);
    QCOMPARE(window->size(), QSize(720, 520));
    // Titled and closable only: nothing to maximise, minimise or drag larger.
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(window->minimumSize(), window->maximumSize());
}

void TestAppDelegate::logWindowOpensCentredOnTheScreen()
{
    configure(true, true);
    m_delegate->openLogs();
    ShellWindow* window = m_delegate->logsWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(screen.contains(window->frameGeometry()));
    // Centred before the window manager adds its frame, so off by at most the frame's own margins.
    const QPoint offset = window->frameGeometry().center() - screen.center();
    QVERIFY2(qAbs(offset.x()) <= 8 && qAbs(offset.y()) <= 16,
             qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

#include "tst_appdelegate.moc"
