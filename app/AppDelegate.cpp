// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppDelegate.h"

#include "app/AccessibilityAlert.h"
#include "app/HotkeyInstall.h"
#include "app/ShellWindow.h"
#include "app/UpdateController.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/KeyringQueue.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "enrichment/Notify.h"
#include "logwindow/LogView.h"
#include "preferences/PreferencesView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

AppDelegate::AppDelegate(const Dependencies& dependencies)
    : m_services(dependencies.services), m_settings(dependencies.settings), m_log(dependencies.log),
      m_keyring(dependencies.keyring),
      m_hotkeys(dependencies.hotkeys), m_preferencesContext{dependencies.settings,
                                                            dependencies.keyring,
                                                            dependencies.services.http,
                                                            dependencies.services.urls,
                                                            *this,
                                                            dependencies.loginItem,
                                                            dependencies.desktopBindingCommand,
                                                            dependencies.hotkeyRoute},
      m_updateController(
          new UpdateController(dependencies.settings, dependencies.services.http, dependencies.services.urls, this))
{
}

AppDelegate::~AppDelegate()
{
    if (m_aboutAlert)
        delete m_aboutAlert.data();
    delete m_preferencesWindow;
    delete m_logsWindow;
    Notify::setUndeliveredHandler({});
    // Emptied first, while each menu is still a menu: Qt removes an action's entry from the tray's D-Bus menu only
    // when the menu hears of the removal, and a menu being destroyed no longer does, so the entries would be left.
    if (m_recentMenu)
        m_recentMenu->clear();
    if (m_trayMenu)
        m_trayMenu->clear();
    delete m_trayMenu;
}

void AppDelegate::start()
{
    log(QStringLiteral("app: launched (version ") +
        (AppInfo::version.isEmpty() ? QStringLiteral("unknown") : AppInfo::version) + QLatin1Char(')'));

    m_trayIcon = new QSystemTrayIcon(this);
    Notify::setUndeliveredHandler([this](const std::optional<QString>& message) {
        m_undelivered = message.value_or(QString());
        refreshTrayIcon();
    });
    refreshTrayIcon();
    buildTrayMenu();
    showTrayIconWhenTrayExists();

    installHotkey();
    // Once a run: the values apply for now and are written as soon as the file can be written.
    connect(&m_settings, &Settings::writeFailed, this, [this](const QString& file, const QString& reason) {
        Notify::show(m_services.notifier, QStringLiteral("Orvalin"),
                     QCoreApplication::translate("AppDelegate",
                                                 "Settings can't be saved to %1 (%2). They apply until Orvalin quits "
                                                 "and are saved as soon as the file can be written.")
                         .arg(file, reason));
    });

    auto missingCredentials = [this] {
        log(QStringLiteral("app: missing credentials, opening preferences"));
        // On the next turn, so that launch finishes first; dropped if the delegate is gone by then.
        Dispatch::toMain(this, [this] {
            openPreferences();
            Notify::show(m_services.notifier, QStringLiteral("Orvalin"),
                         tr("Set your Atlassian email + scoped API token in Preferences."));
        });
    };
    if (m_settings.email().isEmpty()) {
        missingCredentials();
        return;
    }
    // The keyring answers later; one that is locked is not a missing token, so it opens nothing. Only whether
    // a token is there is asked: nothing is unlocked or read before the first press needs it.
    m_keyring.checkToken(AppInfo::keychainAccount, this, [missingCredentials](KeyringQueue::TokenRead::Status status) {
        if (status == KeyringQueue::TokenRead::Status::notStored)
            missingCredentials();
    });
}

void AppDelegate::buildTrayMenu()
{
    m_trayMenu = new QMenu;
    m_trayMenu->setObjectName(QStringLiteral("statusMenu"));
    // No shortcuts: a tray menu has no keyboard focus to take them, so a label beside an item would promise a key
    // that does nothing. The windows take Ctrl+W and Ctrl+Q themselves.
    auto add = [this](const QString& text, const QString& name, auto slot) {
        QAction* action = m_trayMenu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(HotkeyInstall::enrichAndPasteMenuText(
            m_preferencesContext.desktopBindingCommand.isEmpty() ? m_settings.hotkeyDisplay() : QString()),
        QStringLiteral("enrichAndPasteAction"), &AppDelegate::triggerEnrich);
    add(tr("Enrich Clipboard Only"), QStringLiteral("enrichClipboardOnlyAction"), &AppDelegate::triggerEnrichOnly);
    m_recentMenu = m_trayMenu->addMenu(tr("Recent"));
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    m_recentMenu->menuAction()->setObjectName(QStringLiteral("recentAction"));
    rebuildRecentMenu();
    m_trayMenu->addSeparator();
    add(tr("Preferences\u2026"), QStringLiteral("preferencesAction"), &AppDelegate::openPreferences);
    add(tr("View Logs\u2026"), QStringLiteral("viewLogsAction"), &AppDelegate::openLogs);
    m_trayMenu->addSeparator();
    add(tr("About Orvalin"), QStringLiteral("aboutAction"), &AppDelegate::showAbout);
    QAction* updates = m_trayMenu->addAction(tr("Check for Updates\u2026"));
    updates->setObjectName(QStringLiteral("checkForUpdatesAction"));
    connect(updates, &QAction::triggered, m_updateController, &UpdateController::checkForUpdates);
    add(tr("Quit"), QStringLiteral("quitAction"), &AppDelegate::quitApp);

    m_trayIcon->setContextMenu(m_trayMenu);
    // A left click opens the same menu: the menu is all the tray icon offers.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && !m_trayMenu->isVisible())
            m_trayMenu->popup(QCursor::pos());
    });
}

void AppDelegate::showTrayIconWhenTrayExists()
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_trayIcon->show();
        return;
    }
    log(QStringLiteral("app: no system tray yet; the hotkey works meanwhile"));
    // Checked on a timer that stops for good once a tray is there: no ticking while Orvalin idles.
    m_trayRetry = new QTimer(this);
    m_trayRetry->setInterval(trayRetryMs);
    connect(m_trayRetry, &QTimer::timeout, this, [this] {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return;
        m_trayRetry->stop();
        m_trayRetry->deleteLater();
        m_trayRetry = nullptr;
        log(QStringLiteral("app: system tray found, showing the icon"));
        m_trayIcon->show();
    });
    m_trayRetry->start();
}

bool AppDelegate::isWaitingForTray() const
{
    return m_trayRetry && m_trayRetry->isActive();
}

void AppDelegate::setFetching(bool fetching)
{
    m_isFetching = fetching;
    refreshTrayIcon();
}

void AppDelegate::refreshTrayIcon()
{
    if (!m_trayIcon)
        return;
    const StatusIcon::Presentation presentation = m_statusIcon.refresh(m_settings, m_isFetching, m_undelivered);
    m_trayIcon->setIcon(presentation.icon);
    m_trayIcon->setToolTip(presentation.toolTip);
}

void AppDelegate::installHotkey()
{
    HotkeyInstall::installHotkey(m_hotkeys, m_settings, [this] { Q_EMIT enrichRequested(true); });
}

void AppDelegate::reinstallHotkey()
{
    HotkeyInstall::reinstallHotkey(
        m_hotkeys, m_settings, [this] { Q_EMIT enrichRequested(true); }, m_trayMenu,
        m_preferencesContext.desktopBindingCommand.isEmpty());
}

void AppDelegate::setDesktopBindingCommand(const QString& command)
{
    m_preferencesContext.desktopBindingCommand = command;
    m_preferencesContext.hotkeyRoute.clear();
    if (m_trayMenu && !m_trayMenu->actions().isEmpty())
        m_trayMenu->actions().constFirst()->setText(HotkeyInstall::enrichAndPasteMenuText(QString()));
}

void AppDelegate::showPasteAlert(PasteObstacle obstacle, const QString& detail)
{
    AccessibilityAlert::show(m_services.urls, obstacle, detail);
}

void AppDelegate::triggerEnrich()
{
    // The menu goes first, so that the paste reaches the window the user was in.
    if (m_trayMenu)
        m_trayMenu->hide();
    Q_EMIT enrichRequested(true);
}

void AppDelegate::setRecentLinks(RecentLinks& recent)
{
    if (m_recent)
        disconnect(m_recent, nullptr, this, nullptr);
    m_recent = &recent;
    connect(&recent, &RecentLinks::changed, this, &AppDelegate::rebuildRecentMenu);
    rebuildRecentMenu();
}

// Newest first, each by its rendered text; the menu is built afresh whenever a link is written, so an
// entry always pastes what its label says.
void AppDelegate::rebuildRecentMenu()
{
    if (!m_recentMenu)
        return;
    m_recentMenu->clear();
    const QList<RecentLinks::Entry> entries = m_recent ? m_recent->entries() : QList<RecentLinks::Entry>{};
    m_recentMenu->menuAction()->setEnabled(!entries.isEmpty());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const RecentLinks::Entry entry = entries.at(i);
        // An ampersand in a title would otherwise be read as a mnemonic and vanish.
        QAction* action = m_recentMenu->addAction(entry.label().replace(u'&', QStringLiteral("&&")));
        action->setObjectName(QStringLiteral("recentLinkAction%1").arg(i));
        connect(action, &QAction::triggered, this, [this, entry] { triggerRepaste(entry); });
    }
    m_recentMenu->addSeparator();
    QAction* clear = m_recentMenu->addAction(tr("Clear Recent"));
    clear->setObjectName(QStringLiteral("clearRecentAction"));
    connect(clear, &QAction::triggered, this, [this] {
        if (m_recent)
            m_recent->clear();
    });
}

void AppDelegate::triggerRepaste(const RecentLinks::Entry& entry)
{
    // The menu goes first, so that the paste reaches the window the user was in.
    if (m_trayMenu)
        m_trayMenu->hide();
    Q_EMIT repasteRequested(entry);
}

void AppDelegate::triggerEnrichOnly()
{
    if (m_trayMenu)
        m_trayMenu->hide();
    Q_EMIT enrichRequested(false);
}

void AppDelegate::openPreferences()
{
    if (!m_preferencesWindow) {
        m_preferencesWindow = new ShellWindow(new PreferencesView(m_preferencesContext), false);
        connect(m_preferencesWindow, &ShellWindow::quitRequested, this, &AppDelegate::quitApp);
        m_preferencesWindow->setObjectName(QStringLiteral("preferencesWindow"));
        m_preferencesWindow->setWindowTitle(tr("Settings"));
        m_preferencesWindow->adjustSize();
        centreOnScreen(m_preferencesWindow);
    }
    present(m_preferencesWindow);
}

void AppDelegate::openLogs()
{
    if (!m_logsWindow) {
        m_logsWindow = new ShellWindow(new LogView(m_log, m_services.pasteboard), true);
        connect(m_logsWindow, &ShellWindow::quitRequested, this, &AppDelegate::quitApp);
        m_logsWindow->setObjectName(QStringLiteral("logsWindow"));
        m_logsWindow->setWindowTitle(tr("Orvalin Logs"));
        m_logsWindow->resize(680, 460);
        // Centred like Preferences: left to the window manager it landed wherever there was room, on a small
        // screen with its footer below the bottom edge.
        centreOnScreen(m_logsWindow);
    }
    // What the tooltip kept is in the log the user is looking at now.
    if (!m_undelivered.isEmpty()) {
        m_undelivered.clear();
        refreshTrayIcon();
    }
    present(m_logsWindow);
}

void AppDelegate::centreOnScreen(ShellWindow* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void AppDelegate::present(ShellWindow* window)
{
    // Linux has no separate accessory mode: an open window is what puts Orvalin in the taskbar. A window the
    // user minimised comes back too: show() alone leaves it in the taskbar.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

bool AppDelegate::isRegular() const
{
    return (m_preferencesWindow && m_preferencesWindow->isVisible()) || (m_logsWindow && m_logsWindow->isVisible());
}

void AppDelegate::showAbout()
{
    if (m_aboutAlert)
        delete m_aboutAlert.data();
    ShellWindow::useApplicationIcon();
    auto* alert = new QMessageBox;
    alert->setObjectName(QStringLiteral("aboutAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowTitle(tr("About Orvalin"));
    alert->setIconPixmap(QIcon(QStringLiteral(":/icons/org.orvalin.Orvalin.png")).pixmap(64, 64));
    alert->setText(tr("Orvalin for Jira"));
    const QString version = AppInfo::version.isEmpty() ? QStringLiteral("unknown") : AppInfo::version;
    alert->setInformativeText(tr("Version %1\n\nTurn copied Jira URLs into rich hyperlinks.\n\nHotkey: %2")
                                  .arg(version, m_settings.hotkeyDisplay()));
    alert->addButton(tr("OK"), QMessageBox::AcceptRole);
    m_aboutAlert = alert;
    // Shown without a nested event loop: the hotkey and the tray stay live while it is up.
    alert->setWindowModality(Qt::ApplicationModal);
    alert->show();
    alert->raise();
    alert->activateWindow();
}

void AppDelegate::quitApp()
{
    QCoreApplication::quit();
}
