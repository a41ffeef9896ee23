// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotkeyRegistrar.h"
#include "platform/KeyCombo.h"

#include <QList>

#include <functional>

// The one owner of Orvalin's system-wide hotkeys. A set of combinations is always replaced as a whole:
// install() first removes everything installed before, so there is never more than one press handler and
// never two registrations of one combination.
class HotkeyManager final {
public:
    /// "QKVW": the signature every registration carries, with the combination's position counted from 1.
    static constexpr quint32 signature = 0x514B5657;

    explicit HotkeyManager(HotkeyRegistrar& registrar);
    ~HotkeyManager();
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    /// Replaces whatever was installed; a press of any registered combination later runs handler on the main queue.
    void install(const QList<KeyCombo>& combos, std::function<void()> handler);
    /// Removes every registration, the press handler and the handler.
    void uninstall();

    /// The combinations registered now, by position number (empty when nothing is installed).
    QList<HotkeyId> registeredIds() const { return m_hotKeyRefs; }

private:
    void pressed();

    HotkeyRegistrar& m_registrar;
    QList<HotkeyId> m_hotKeyRefs;
    bool m_pressHandlerInstalled = false;
    std::function<void()> m_handler;
};
