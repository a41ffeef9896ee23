// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyInjector.h"

#include <QElapsedTimer>
#include <QPair>

#include <atomic>
#include <mutex>

// Records what was asked of the keyboard; the answers are set by the test. The paste is recorded from the
// background pool, so the record is guarded.
class FakeKeyInjector final : public KeyInjector {
public:
    struct SentShortcut {
        quint16 keyCode = 0;
        bool withShift = false;
        bool operator==(const SentShortcut&) const = default;
    };

    /// A US layout's letter and digit row, with "v" on key code 55.
    static QList<LayoutKey> usLayout();
    /// A Dvorak layout, with "v" on key code 60.
    static QList<LayoutKey> dvorakLayout();

    bool canInjectKeys() override { return m_canInject; }
    QList<LayoutKey> plainLevelKeys() override;
    bool keyboardGrabbedElsewhere() override;
    QStringList focusedWindowClass() override;
    bool sendPasteShortcut(quint16 keyCode, bool withShift) override;
    /// Ctrl combinations are recorded as paste shortcuts (sent()); every combination also in sentKeys().
    bool sendKeys(quint32 modifiers, quint16 keyCode) override;
    std::optional<quint16> keyCodeForKeysym(quint32 keysym) override;
    bool canReachFocusedWindow() override { return m_canReach; }
    bool fallbackToolReachesFocusedWindow() override { return m_fallbackReaches; }
    bool screenLocked() override { return m_locked; }
    bool lastPasteConfirmed() override { return m_confirmed; }

    void setCanInject(bool can) { m_canInject = can; }
    void setLayout(const QList<LayoutKey>& keys);
    void setKeyboardGrabbedElsewhere(bool grabbed) { m_grabbed = grabbed; }
    void setFocusedWindowClass(const QStringList& wmClass);
    void setSendSucceeds(bool succeeds) { m_sendSucceeds = succeeds; }
    /// A desktop where nothing can type into the focused window (a Wayland window with no route).
    void setCanReachFocusedWindow(bool can) { m_canReach = can; }
    void setFallbackToolReachesFocusedWindow(bool reaches) { m_fallbackReaches = reaches; }
    void setScreenLocked(bool locked) { m_locked = locked; }
    /// A route that can only send its keys, not see them arrive.
    void setPasteConfirmed(bool confirmed) { m_confirmed = confirmed; }

    QList<SentShortcut> sent() const;
    /// Every combination typed through sendKeys(), as (ModifierMask bits, key code).
    QList<QPair<quint32, quint16>> sentKeys() const;
    /// Named keys of the fake layout: Insert is on key code 118, as on an evdev keyboard.
    static constexpr quint16 insertKeyCode = 118;
    int layoutQueries() const { return m_layoutQueries; }
    int grabQueries() const { return m_grabQueries; }
    /// Nanoseconds on the clock passed to startClock() when the last paste shortcut was sent; -1 before.
    qint64 lastSendNs() const { return m_lastSendNs; }
    void startClock(const QElapsedTimer* clock) { m_clock = clock; }

private:
    std::atomic<bool> m_canInject = true;
    std::atomic<bool> m_sendSucceeds = true;
    std::atomic<bool> m_canReach = true;
    std::atomic<bool> m_fallbackReaches = true;
    std::atomic<bool> m_locked = false;
    std::atomic<bool> m_confirmed = true;
    bool m_grabbed = false;
    QList<LayoutKey> m_layout = usLayout();
    int m_layoutQueries = 0;
    int m_grabQueries = 0;
    mutable std::mutex m_mutex;
    QStringList m_wmClass;
    QList<SentShortcut> m_sent;
    QList<QPair<quint32, quint16>> m_sentKeys;
    std::atomic<qint64> m_lastSendNs = -1;
    const QElapsedTimer* m_clock = nullptr;
};
