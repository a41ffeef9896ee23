// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HotkeyManager.h"

#include "core/Dispatch.h"
#include "core/HotkeyFormat.h"
#include "core/LogStore.h"

namespace {
QString failureReason(HotkeyRegistrar::Result result)
{
    switch (result) {
    case HotkeyRegistrar::Result::takenByAnotherProgram:
        return QStringLiteral("already taken by another program");
    case HotkeyRegistrar::Result::unmappedKey:
        return QStringLiteral("no such key on this keyboard");
    case HotkeyRegistrar::Result::noDisplay:
        return QStringLiteral("no X11 display");
    case HotkeyRegistrar::Result::registered:
        break;
    }
    return {};
}
} // namespace

HotkeyManager::HotkeyManager(HotkeyRegistrar& registrar) : m_registrar(registrar) {}

HotkeyManager::~HotkeyManager()
{
    uninstall();
}

void HotkeyManager::install(const QList<KeyCombo>& combos, std::function<void()> handler)
{
    uninstall();
    m_handler = std::move(handler);
    HotkeyRegistrar& registrar = m_registrar;
    registrar.installPressHandler([this](HotkeyId) { pressed(); });
    m_pressHandlerInstalled = true;
    for (qsizetype i = 0; i < combos.size(); ++i) {
        const KeyCombo& combo = combos.at(i);
        if (!KeyCombos::isSet(combo))
            continue;
        const HotkeyId id{signature, quint32(i + 1)};
        const auto result = registrar.registerHotkey(id, combo);
        if (result == HotkeyRegistrar::Result::registered) {
            m_hotKeyRefs.append(id);
        } else {
            // Without this line a combination owned by another program would simply do nothing when pressed.
            log(QStringLiteral("hotkey: could not register ") + HotkeyFormat::logText(combo) + QStringLiteral(" (") +
                failureReason(result) + QLatin1Char(')'));
        }
    }
}

void HotkeyManager::uninstall()
{
    HotkeyRegistrar& registrar = m_registrar;
    for (const HotkeyId& id : std::as_const(m_hotKeyRefs))
        registrar.unregisterHotkey(id);
    m_hotKeyRefs.clear();
    if (m_pressHandlerInstalled) {
        registrar.removePressHandler();
        m_pressHandlerInstalled = false;
    }
    m_handler = nullptr;
}

void HotkeyManager::pressed()
{
    // The pipeline never runs inside the desktop's event delivery; the handler is looked up when the turn comes,
    // so a press that arrives just before an uninstall runs nothing.
    Dispatch::toMain([this] {
        if (m_handler)
            m_handler();
    });
}
