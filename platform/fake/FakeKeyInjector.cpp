// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeKeyInjector.h"

namespace {
QList<LayoutKey> rows(const QList<QPair<quint16, QString>>& rowStarts)
{
    QList<LayoutKey> keys;
    for (const auto& [first, letters] : rowStarts) {
        for (qsizetype i = 0; i < letters.size(); ++i)
            keys.append({quint16(first + i), char32_t(letters.at(i).unicode())});
    }
    return keys;
}
} // namespace

QList<LayoutKey> FakeKeyInjector::usLayout()
{
    return rows({{10, QStringLiteral("1234567890-=")},
                 {24, QStringLiteral("qwertyuiop[]")},
                 {38, QStringLiteral("asdfghjkl;'")},
                 {52, QStringLiteral("zxcvbnm,./")}});
}

QList<LayoutKey> FakeKeyInjector::dvorakLayout()
{
    return rows({{10, QStringLiteral("1234567890[]")},
                 {24, QStringLiteral("',.pyfgcrl/=")},
                 {38, QStringLiteral("aoeuidhtns-")},
                 {52, QStringLiteral(";qjkxbmwvz")}});
}

QList<LayoutKey> FakeKeyInjector::plainLevelKeys()
{
    ++m_layoutQueries;
    return m_layout;
}

bool FakeKeyInjector::keyboardGrabbedElsewhere()
{
    ++m_grabQueries;
    return m_grabbed;
}

QStringList FakeKeyInjector::focusedWindowClass()
{
    std::lock_guard lock(m_mutex);
    return m_wmClass;
}

bool FakeKeyInjector::sendPasteShortcut(quint16 keyCode, bool withShift)
{
    if (m_clock)
        m_lastSendNs = m_clock->nsecsElapsed();
    std::lock_guard lock(m_mutex);
    m_sent.append({keyCode, withShift});
    return m_sendSucceeds;
}

bool FakeKeyInjector::sendKeys(quint32 modifiers, quint16 keyCode)
{
    {
        std::lock_guard lock(m_mutex);
        m_sentKeys.append({modifiers, keyCode});
    }
    const quint32 ctrlShift = ModifierMask::control | ModifierMask::shift;
    if ((modifiers & ModifierMask::control) && !(modifiers & ~ctrlShift))
        return sendPasteShortcut(keyCode, modifiers & ModifierMask::shift);
    if (m_clock)
        m_lastSendNs = m_clock->nsecsElapsed();
    return m_sendSucceeds;
}

std::optional<quint16> FakeKeyInjector::keyCodeForKeysym(quint32 keysym)
{
    // XK_Insert.
    if (keysym == 0xff63)
        return insertKeyCode;
    return std::nullopt;
}

QList<QPair<quint32, quint16>> FakeKeyInjector::sentKeys() const
{
    std::lock_guard lock(m_mutex);
    return m_sentKeys;
}

void FakeKeyInjector::setLayout(const QList<LayoutKey>& keys)
{
    m_layout = keys;
}

void FakeKeyInjector::setFocusedWindowClass(const QStringList& wmClass)
{
    std::lock_guard lock(m_mutex);
    m_wmClass = wmClass;
}

QList<FakeKeyInjector::SentShortcut> FakeKeyInjector::sent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}
