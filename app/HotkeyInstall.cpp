// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HotkeyInstall.h"

#include "app/HotkeyManager.h"
#include "core/LogStore.h"
#include "core/Settings.h"

#include <QAction>
#include <QMenu>

void HotkeyInstall::installHotkey(HotkeyManager& hotkeys, const Settings& settings, std::function<void()> onPress)
{
    QList<KeyCombo> combos{settings.hotkey()};
    if (settings.hotkey2IsSet())
        combos.append(settings.hotkey2());
    log(QStringLiteral("hotkey: installing ") + QString::number(combos.size()) + QStringLiteral(" combo(s)"));
    hotkeys.install(combos, std::move(onPress));
}

void HotkeyInstall::reinstallHotkey(HotkeyManager& hotkeys, const Settings& settings, std::function<void()> onPress,
                                    QMenu* trayMenu, bool showHotkey)
{
    installHotkey(hotkeys, settings, std::move(onPress));
    if (!trayMenu || trayMenu->actions().isEmpty())
        return;
    trayMenu->actions().constFirst()->setText(
        enrichAndPasteMenuText(showHotkey ? settings.hotkeyDisplay() : QString()));
}

QString HotkeyInstall::enrichAndPasteMenuText(const QString& hotkeyDisplay)
{
    if (hotkeyDisplay.isEmpty())
        return QStringLiteral("Enrich && Paste");
    return QStringLiteral("Enrich && Paste (") + hotkeyDisplay + QLatin1Char(')');
}
