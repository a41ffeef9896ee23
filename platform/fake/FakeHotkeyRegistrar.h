// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotkeyRegistrar.h"

#include <QKeySequence>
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
        KeyCombo combo = KeyCombos::none;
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

    Result registerHotkey(HotkeyId id, KeyCombo combo) override
    {
        m_calls.append(QStringLiteral("register %1/%2 %3")
                           .arg(id.signature, 8, 16, QLatin1Char('0'))
                           .arg(id.number)
                           .arg(text(combo)));
        if (m_taken.contains(combo))
            return Result::takenByAnotherProgram;
        m_registrations.append({id, combo});
        return Result::registered;
    }

    void unregisterHotkey(HotkeyId id) override
    {
        m_calls.append(QStringLiteral("unregister %1/%2").arg(id.signature, 8, 16, QLatin1Char('0')).arg(id.number));
        m_registrations.removeIf([id](const Registration& r) { return r.id == id; });
    }

    /// Makes a later registration of this combination fail as if another program owned it.
    void markTaken(KeyCombo combo) { m_taken.append(combo); }

    /// What the desktop would do when the user presses the combination: true if a handler was reached.
    bool press(KeyCombo combo)
    {
        const auto it = std::find_if(m_registrations.cbegin(), m_registrations.cend(),
                                     [&](const Registration& r) { return r.combo == combo; });
        if (it == m_registrations.cend() || !m_handler)
            return false;
        m_handler(it->id);
        return true;
    }

    bool hasPressHandler() const { return bool(m_handler); }
    int handlerInstalls() const { return m_handlerInstalls; }
    const QList<Registration>& registrations() const { return m_registrations; }
    /// Every call in order: "installPressHandler", "removePressHandler", "register <sig>/<n> <portable text>",
    /// "unregister <sig>/<n>".
    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    // Qt's portable text with the modifiers in the settings file's order: Ctrl+Alt+Shift+Meta+V.
    static QString text(KeyCombo combo)
    {
        QString modifiers;
        const Qt::KeyboardModifiers held = combo.keyboardModifiers();
        for (const auto& [modifier, name] :
             {std::pair{Qt::ControlModifier, "Ctrl+"}, std::pair{Qt::AltModifier, "Alt+"},
              std::pair{Qt::ShiftModifier, "Shift+"}, std::pair{Qt::MetaModifier, "Meta+"}}) {
            if (held & modifier)
                modifiers += QLatin1String(name);
        }
        return modifiers + QKeySequence(combo.key()).toString(QKeySequence::PortableText);
    }

    PressHandler m_handler;
    int m_handlerInstalls = 0;
    QList<Registration> m_registrations;
    QList<KeyCombo> m_taken;
    QStringList m_calls;
};
