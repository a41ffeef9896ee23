// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/StatusIcon.h"
#include "enrichment/AppDelegateAccess.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;
class QSystemTrayIcon;
class QTimer;
class ShellWindow;
class UpdateController;

// The application shell: the tray icon and its menu, the Preferences and log windows (created on first use,
// then kept), the About alert, the update check and the launch sequence. It owns the one flag the pipeline
// shares with the tray icon, isFetching. All of it lives on the main thread.
class AppDelegate final : public QObject, public AppDelegateAccess {
    Q_OBJECT
public:
    /// How often Orvalin looks for a tray while the desktop has none yet (a panel that starts late).
    static constexpr int trayRetryMs = 250;

    /// Creates the delegate and its update controller.
    AppDelegate();
    ~AppDelegate() override;

    /// The running delegate, or nullptr before launch and after it is gone.
    static AppDelegate* shared();

    /// The launch sequence: log line, menus, tray icon, hotkeys, credentials check.
    void applicationDidFinishLaunching();

    bool isFetching() const override { return m_isFetching; }
    void setFetching(bool fetching) override;
    void openPreferences() override;
    void reinstallHotkey() override;
    void refreshStatusItemImage() override;
    void installHotkey();

    void triggerEnrich();
    void triggerEnrichOnly();
    void openLogs();
    void showAbout();
    void quitApp();

    /// True while one of Orvalin's windows is open (it then shows in the taskbar).
    bool isRegular() const;

    QSystemTrayIcon* statusItem() const { return m_statusItem; }
    QMenu* statusMenu() const { return m_statusMenu; }
    ShellWindow* preferencesWindow() const { return m_preferencesWindow; }
    ShellWindow* logsWindow() const { return m_logsWindow; }
    UpdateController* updaterController() const { return m_updaterController; }
    QMessageBox* aboutAlert() const { return m_aboutAlert; }
    const StatusIcon& statusIcon() const { return m_statusIcon; }
    /// Whether Orvalin is still waiting for a tray to appear.
    bool isWaitingForTray() const;

    /// The Preferences window's content; the one place that names the view.
    static QWidget* createPreferencesContent();

private:
    void buildStatusMenu();
    QMenuBar* buildMainMenu();
    void showStatusItemWhenTrayExists();
    void windowWillClose(ShellWindow* window);
    static void centreOnScreen(ShellWindow* window);
    void present(ShellWindow* window);

    QSystemTrayIcon* m_statusItem = nullptr;
    QMenu* m_statusMenu = nullptr;
    ShellWindow* m_preferencesWindow = nullptr;
    ShellWindow* m_logsWindow = nullptr;
    UpdateController* m_updaterController = nullptr;
    StatusIcon m_statusIcon;
    bool m_isFetching = false;
    QTimer* m_trayRetry = nullptr;
    QPointer<QMessageBox> m_aboutAlert;
};
