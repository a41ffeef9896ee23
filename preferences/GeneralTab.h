// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class ExampleLabel;
class JiraPreviewState;
class LoginItemAccess;
class PreferencesHost;
class Settings;
struct PreferencesContext;
class HotkeyRecorder;
class QCheckBox;
class QPushButton;

// Settings that apply to every kind of link: the two global hotkeys (recorded by pressing them), launch
// at login, the output format with a live example, and whether the user's clipboard comes back after a
// paste. Every change goes straight to Settings; hotkey changes ask the shell to register them again.
class GeneralTab final : public QWidget {
    Q_OBJECT
public:
    /// How long after a login-item change the switch re-reads what the desktop really did.
    static constexpr int loginItemRecheckMs = 300;

    GeneralTab(const PreferencesContext& context, JiraPreviewState& preview, QWidget* parent = nullptr);

    HotkeyRecorder* primaryRecorder() const { return m_primaryRecorder; }
    HotkeyRecorder* secondaryRecorder() const { return m_secondaryRecorder; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildHotkeySection(const QString& desktopBindingCommand, const QString& hotkeyRoute);
    QWidget* buildStartupSection();
    QWidget* buildOutputSection();

    void refreshHotkeyButtons();
    void refreshExample();
    void setLaunchAtLogin(bool enabled);
    void recheckLoginItem();

    Settings& m_settings;
    PreferencesHost& m_host;
    LoginItemAccess* m_loginItem;
    JiraPreviewState& m_preview;
    HotkeyRecorder* m_primaryRecorder;
    HotkeyRecorder* m_secondaryRecorder;
    QPushButton* m_primaryButton = nullptr;
    QPushButton* m_secondaryButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QCheckBox* m_launchSwitch = nullptr;
    ExampleLabel* m_example = nullptr;
    QCheckBox* m_restoreSwitch = nullptr;
    bool m_launchAtLogin = false;
};
