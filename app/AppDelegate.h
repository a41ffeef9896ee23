// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/StatusIcon.h"
#include "enrichment/PipelineHost.h"
#include "enrichment/RecentLinks.h"
#include "platform/Services.h"
#include "preferences/PreferencesContext.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class HotkeyManager;
class KeyringQueue;
class LogStore;
class LoginItemAccess;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class Settings;
class ShellWindow;
class UpdateController;

// The application shell: the tray icon and its menu, the Preferences and log windows (created on first use,
// then kept), the About alert, the update check and the launch sequence. It owns the one flag the pipeline
// shares with the tray icon, isFetching, and asks for the pipeline's runs through enrichRequested (main()
// connects it). All of it lives on the main thread.
class AppDelegate final : public QObject, public PipelineHost, public PreferencesHost {
    Q_OBJECT
public:
    /// How often Orvalin looks for a tray while the desktop has none yet (a panel that starts late).
    static constexpr int trayRetryMs = 250;

    /// What the shell uses; every reference must outlive it. loginItem may be nullptr (no launch at login).
    struct Dependencies {
        const Services& services;
        Settings& settings;
        LogStore& log;
        KeyringQueue& keyring;
        HotkeyManager& hotkeys;
        LoginItemAccess* loginItem = nullptr;
        /// The command the desktop's own key binding must run, where it gives programs no global hotkeys.
        QString desktopBindingCommand = {};
        /// What carries the hotkeys on this desktop, in a sentence for Preferences; empty on X11.
        QString hotkeyRoute = {};
    };

    explicit AppDelegate(const Dependencies& dependencies);
    ~AppDelegate() override;

    /// The launch sequence: log line, menus, tray icon, hotkeys, credentials check.
    void start();
    /// Learnt after start that nothing carries the hotkeys: Preferences shows the command to bind, and the tray
    /// menu names no hotkey that works only once the user has bound it.
    void setDesktopBindingCommand(const QString& command);

    bool isFetching() const override { return m_isFetching; }
    void setFetching(bool fetching) override;
    void openPreferences() override;
    void showPasteAlert(PasteObstacle obstacle, const QString& detail) override;
    void reinstallHotkey() override;
    void refreshTrayIcon() override;
    void installHotkey();

    void triggerEnrich();
    void triggerEnrichOnly();
    /// The links the tray's Recent menu offers (the pipeline's); the menu follows their changes.
    void setRecentLinks(RecentLinks& recent);
    /// Closes the menu, then asks for the entry to be pasted again.
    void triggerRepaste(const RecentLinks::Entry& entry);
    void openLogs();
    void showAbout();
    void quitApp();

    /// True while one of Orvalin's windows is open (it then shows in the taskbar).
    bool isRegular() const;

    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    QMenu* trayMenu() const { return m_trayMenu; }
    QMenu* recentMenu() const { return m_recentMenu; }
    ShellWindow* preferencesWindow() const { return m_preferencesWindow; }
    ShellWindow* logsWindow() const { return m_logsWindow; }
    UpdateController* updateController() const { return m_updateController; }
    QMessageBox* aboutAlert() const { return m_aboutAlert; }
    const StatusIcon& statusIcon() const { return m_statusIcon; }
    /// Whether Orvalin is still waiting for a tray to appear.
    bool isWaitingForTray() const;

Q_SIGNALS:
    /// A hotkey press or a tray-menu item asks for one run of the pipeline.
    void enrichRequested(bool pasteAfter);
    /// A link of the Recent menu is to be pasted again.
    void repasteRequested(const RecentLinks::Entry& entry);

private:
    void buildTrayMenu();
    void rebuildRecentMenu();
    void showTrayIconWhenTrayExists();
    static void centreOnScreen(ShellWindow* window);
    void present(ShellWindow* window);

    Services m_services;
    Settings& m_settings;
    LogStore& m_log;
    KeyringQueue& m_keyring;
    HotkeyManager& m_hotkeys;
    PreferencesContext m_preferencesContext;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_trayMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QPointer<RecentLinks> m_recent;
    ShellWindow* m_preferencesWindow = nullptr;
    ShellWindow* m_logsWindow = nullptr;
    UpdateController* m_updateController = nullptr;
    StatusIcon m_statusIcon;
    bool m_isFetching = false;
    // The last message the desktop could not show as a banner, until a banner is shown or the log is opened.
    QString m_undelivered;
    QTimer* m_trayRetry = nullptr;
    QPointer<QMessageBox> m_aboutAlert;
};
