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
