// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandKeyInjector.h"

#include "platform/wayland/PasteKeyRoute.h"
#include "platform/wayland/ToplevelTracker.h"

WaylandKeyInjector::WaylandKeyInjector(std::unique_ptr<KeyInjector> xWindows, std::unique_ptr<PasteKeyRoute> native,
                                       std::unique_ptr<ToplevelTracker> toplevels)
    : m_xWindows(std::move(xWindows)), m_native(std::move(native)), m_toplevels(std::move(toplevels))
{
}

WaylandKeyInjector::~WaylandKeyInjector() = default;

QStringList WaylandKeyInjector::focusedXWindowClass()
{
    // The compositor takes the X input focus away from every X window while a native window is focused.
    return m_xWindows ? m_xWindows->focusedWindowClass() : QStringList{};
}

bool WaylandKeyInjector::canInjectKeys()
{
    return (m_native && m_native->isReady()) || (m_xWindows && m_xWindows->canInjectKeys());
}

QList<LayoutKey> WaylandKeyInjector::plainLevelKeys()
{
    // XWayland follows the seat's keymap, so its layout is the user's.
    return m_xWindows ? m_xWindows->plainLevelKeys() : QList<LayoutKey>{};
}

bool WaylandKeyInjector::keyboardGrabbedElsewhere()
{
    return m_xWindows && m_xWindows->keyboardGrabbedElsewhere();
}

QStringList WaylandKeyInjector::focusedWindowClass()
{
    const QStringList xClass = focusedXWindowClass();
    if (!xClass.isEmpty())
        return xClass;
    if (m_toplevels) {
        const QString appId = m_toplevels->activatedAppId();
        if (!appId.isEmpty())
            return {appId};
    }
    return {};
}

bool WaylandKeyInjector::sendPasteShortcut(quint16 keyCode, bool withShift)
{
    if (!focusedXWindowClass().isEmpty()) {
        const bool sent = m_xWindows->sendPasteShortcut(keyCode, withShift);
        m_lastConfirmed = sent && m_xWindows->lastPasteConfirmed();
        return sent;
    }
    // The compositor takes the native route's keys without a word on where they went.
    m_lastConfirmed = false;
    if (m_native && m_native->isReady())
        return m_native->sendPasteShortcut(keyCode, withShift);
    return false;
}

bool WaylandKeyInjector::sendKeys(quint32 modifiers, quint16 keyCode)
{
    if (!focusedXWindowClass().isEmpty()) {
        const bool sent = m_xWindows->sendKeys(modifiers, keyCode);
        m_lastConfirmed = sent && m_xWindows->lastPasteConfirmed();
        return sent;
    }
    return KeyInjector::sendKeys(modifiers, keyCode);
}

std::optional<quint16> WaylandKeyInjector::keyCodeForKeysym(quint32 keysym)
{
    // XWayland follows the seat's keymap, as for the layout's characters.
    return m_xWindows ? m_xWindows->keyCodeForKeysym(keysym) : std::nullopt;
}

bool WaylandKeyInjector::lastPasteConfirmed()
{
    return m_lastConfirmed;
}

bool WaylandKeyInjector::canReachFocusedWindow()
{
    return (m_native && m_native->isReady()) ||
           (m_xWindows && m_xWindows->canInjectKeys() && !focusedXWindowClass().isEmpty());
}

bool WaylandKeyInjector::fallbackToolReachesFocusedWindow()
{
    return !focusedXWindowClass().isEmpty();
}
