// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotkeyRegistrar.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QSet>

#include <optional>

struct xcb_connection_t;

// Global hotkeys on X11: passive key grabs on the root windows, made on Qt's own connection so that the grabbed
// presses arrive with Qt's event stream (through a native event filter) and no second connection or polling is
// needed. X matches a grab against the exact modifier state, so each combination is grabbed once for every
// state of Caps Lock and Num Lock.
class XcbHotkeyRegistrar final : public HotkeyRegistrar, private QAbstractNativeEventFilter {
public:
    /// Uses the running application's X connection; without one every registration reports noDisplay.
    XcbHotkeyRegistrar();
    ~XcbHotkeyRegistrar() override;

    void installPressHandler(PressHandler handler) override;
    void removePressHandler() override;
    Result registerHotkey(HotkeyId id, KeyCombo combo) override;
    void unregisterHotkey(HotkeyId id) override;

    /// True while one of Orvalin's hotkeys is held down. X turns a passive key grab into an active grab of the
    /// whole keyboard until the key is released, so while this holds no other client can hold a grab.
    static bool hotkeyGrabActive();

private:
    void heldKeysChanged();
    struct Grab {
        HotkeyId id;
        quint32 xKeyCode = 0;
        quint16 xModifiers = 0;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool handleKeyPress(const void* event);
    bool handleKeyRelease(const void* event);
    void readLockModifiers();
    /// The key code that types the key on the current keyboard map (its lowest), or nothing.
    std::optional<quint32> keyCodeFor(Qt::Key key) const;
    QList<quint16> lockVariants() const;
    Result grab(const Grab& grab);
    void ungrab(const Grab& grab);
    bool connectionStillOurs() const;

    xcb_connection_t* m_connection = nullptr;
    QList<quint32> m_roots;
    QList<Grab> m_grabs;
    quint16 m_numLockMask = 0;
    PressHandler m_handler;
    // Keys of grabbed combinations that are down now: the X server repeats a held key as further presses.
    QSet<quint32> m_heldKeys;
    // The last release of a grabbed key: without detectable auto-repeat the server repeats a held key as a
    // release and a press with the same time stamp.
    quint32 m_lastReleasedKey = 0;
    quint32 m_lastReleaseTime = 0;
};
