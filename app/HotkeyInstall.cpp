// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HotkeyInstall.h"

#include "app/HotkeyManager.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "enrichment/Pipeline.h"

#include <QAction>
#include <QMenu>

void HotkeyInstall::installHotkey()
{
    const Settings& settings = Settings::shared();
    QList<HotkeyManager::Combo> combos{{settings.hotkeyKeyCode(), settings.hotkeyModifiers()}};
    if (settings.hotkey2IsSet())
        combos.append({settings.hotkey2KeyCode(), settings.hotkey2Modifiers()});
    log(QStringLiteral("hotkey: installing ") + QString::number(combos.size()) + QStringLiteral(" combo(s)"));
    HotkeyManager::shared().install(combos, [] { Enrichment::run(true); });
}

void HotkeyInstall::reinstallHotkey(QMenu* statusMenu)
{
    installHotkey();
    if (!statusMenu || statusMenu->actions().isEmpty())
        return;
    statusMenu->actions().constFirst()->setText(enrichAndPasteMenuText(Settings::shared().hotkeyDisplay()));
}

QString HotkeyInstall::enrichAndPasteMenuText(const QString& hotkeyDisplay)
{
    return QStringLiteral("Enrich && Paste (") + hotkeyDisplay + QLatin1Char(')');
}
