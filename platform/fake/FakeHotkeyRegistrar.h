// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotkeyRegistrar.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

// Registers nothing on the desktop: records every call and lets a test press a registered combination.
class FakeHotkeyRegistrar final : public HotkeyRegistrar {
public:
    struct Registration {
        HotkeyId id;
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        bool operator==(const Registration&) const = default;
    };

    void installPressHandler(PressHandler handler) override
    {
        m_calls.append(QStringLiteral("installPressHandler"));
        m_handler = std::move(handler);
        ++m_handlerInstalls;
    }

    void removePressHandler() override
    {
        m_calls.append(QStringLiteral("removePressHandler"));
        m_handler = nullptr;
    }

    Result registerHotkey(HotkeyId id, quint32 keyCode, quint32 modifiers) override
    {
        m_calls.append(QStringLiteral("register %1/%2 %3 0x%4")
                           .arg(id.signature, 8, 16, QLatin1Char('0'))
                           .arg(id.number)
                           .arg(keyCode)
                           .arg(modifiers, 0, 16));
        for (const auto& taken : m_taken) {
            if (taken.first == keyCode && taken.second == modifiers)
                return Result::takenByAnotherProgram;
        }
        m_registrations.append({id, keyCode, modifiers});
        return Result::registered;
    }

    void unregisterHotkey(HotkeyId id) override
    {
        m_calls.append(QStringLiteral("unregister %1/%2").arg(id.signature, 8, 16, QLatin1Char('0')).arg(id.number));
        m_registrations.removeIf([id](const Registration& r) { return r.id == id; });
    }

    /// Makes a later registration of this combination fail as if another program owned it.
    void markTaken(quint32 keyCode, quint32 modifiers) { m_taken.append({keyCode, modifiers}); }

    /// What the desktop would do when the user presses the combination: true if a handler was reached.
    bool press(quint32 keyCode, quint32 modifiers)
    {
        const auto it = std::find_if(m_registrations.cbegin(), m_registrations.cend(), [&](const Registration& r) {
            return r.keyCode == keyCode && r.modifiers == modifiers;
        });
        if (it == m_registrations.cend() || !m_handler)
            return false;
        m_handler(it->id);
        return true;
    }

    bool hasPressHandler() const { return bool(m_handler); }
    int handlerInstalls() const { return m_handlerInstalls; }
    const QList<Registration>& registrations() const { return m_registrations; }
    /// Every call in order: "installPressHandler", "removePressHandler", "register <sig>/<n> <key> 0x<mask>",
    /// "unregister <sig>/<n>".
    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    PressHandler m_handler;
    int m_handlerInstalls = 0;
    QList<Registration> m_registrations;
    QList<std::pair<quint32, quint32>> m_taken;
    QStringList m_calls;
};
