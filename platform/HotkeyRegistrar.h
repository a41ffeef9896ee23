// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyCombo.h"

#include <QtGlobal>

#include <functional>

// Identifies one registered combination: a fixed signature and the combination's position in its list.
struct HotkeyId {
    quint32 signature = 0;
    quint32 number = 0;

    bool operator==(const HotkeyId&) const = default;
};

// System-wide key combinations that reach Orvalin whichever window has the focus. Combinations are given as
// stored key codes (US key positions) and stored modifier masks. Main thread only.
class HotkeyRegistrar {
public:
    enum class Result {
        registered,
        takenByAnotherProgram,
        unmappedKey,
        noDisplay,
    };
    using PressHandler = std::function<void(HotkeyId)>;

    HotkeyRegistrar() = default;
    virtual ~HotkeyRegistrar() = default;
    HotkeyRegistrar(const HotkeyRegistrar&) = delete;
    HotkeyRegistrar& operator=(const HotkeyRegistrar&) = delete;

    /// Starts delivering presses (one per press, never per auto-repeat) to handler; replaces an earlier handler.
    virtual void installPressHandler(PressHandler handler) = 0;
    /// Stops delivering presses.
    virtual void removePressHandler() = 0;
    /// Claims the combination under id, whatever lock keys are on; anything but registered means it is not active.
    virtual Result registerHotkey(HotkeyId id, KeyCombo combo) = 0;
    /// Releases the combination registered under id; unknown ids are ignored.
    virtual void unregisterHotkey(HotkeyId id) = 0;
};
