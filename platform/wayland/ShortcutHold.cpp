// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/ShortcutHold.h"

#include <chrono>

void ShortcutHold::pressed()
{
    std::lock_guard lock(m_mutex);
    m_held = true;
}

void ShortcutHold::released()
{
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_changed.notify_all();
}

bool ShortcutHold::waitUntilReleased(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_held; });
}
