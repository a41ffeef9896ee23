// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/FakeInputKeyboard.h"

#include "core/AppInfo.h"
#include "platform/wayland/ShortcutHold.h"
#include "platform/wayland/WaylandConnection.h"

#include "kwin-fake-input-client-protocol.h"

#include <QThread>

#include <wayland-client.h>

namespace {
constexpr quint32 xKeyCodeOffset = 8;
constexpr quint32 leftControl = 29;
constexpr quint32 leftShift = 42;
// Some programs miss a key whose press and release arrive in the same instant.
constexpr int keyHoldMs = 30;
} // namespace

std::unique_ptr<FakeInputKeyboard> FakeInputKeyboard::create(std::shared_ptr<WaylandConnection> connection,
                                                             std::shared_ptr<ShortcutHold> hold)
{
    if (!connection || !connection->fakeInput())
        return nullptr;
    org_kde_kwin_fake_input* input = connection->fakeInput();
    WaylandConnection* wire = connection.get();
    Device device{
        .authenticate =
            [input](const QString& application, const QString& reason) {
                org_kde_kwin_fake_input_authenticate(input, application.toUtf8().constData(),
                                                     reason.toUtf8().constData());
            },
        .key =
            [input](quint32 evdevCode, bool pressed) {
                org_kde_kwin_fake_input_keyboard_key(
                    input, evdevCode, pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
            },
        .flush =
            [wire] {
                wire->flush();
                return !wire->isBroken();
            },
    };
    std::unique_ptr<FakeInputKeyboard> result(new FakeInputKeyboard(std::move(device), std::move(hold)));
    result->m_connection = std::move(connection);
    // A compositor that refuses this client says so with an error on the connection.
    if (!result->m_connection->roundtrip() || result->m_connection->isBroken())
        return nullptr;
    return result;
}

FakeInputKeyboard::FakeInputKeyboard(Device device, std::shared_ptr<ShortcutHold> hold)
    : m_device(std::move(device)), m_hold(std::move(hold))
{
    m_device.authenticate(AppInfo::displayName,
                          QStringLiteral("types the paste shortcut into the focused window after a link is titled"));
}

FakeInputKeyboard::~FakeInputKeyboard() = default;

bool FakeInputKeyboard::isReady()
{
    return m_device.flush();
}

bool FakeInputKeyboard::sendPasteShortcut(quint16 keyCode, bool withShift)
{
    std::lock_guard lock(m_mutex);
    if (keyCode <= xKeyCodeOffset || !m_device.flush())
        return false;
    // The user's own keys join these in the seat's modifier state: let go of the shortcut first (whatever is
    // still down after the wait goes along, as nothing here can lift another keyboard's keys).
    if (m_hold)
        m_hold->waitUntilReleased(releaseWaitMs);
    // Key codes on the seat's keymap, which XWayland's key codes follow (plus 8).
    const quint32 v = keyCode - xKeyCodeOffset;
    m_device.key(leftControl, true);
    if (withShift)
        m_device.key(leftShift, true);
    m_device.key(v, true);
    const bool sent = m_device.flush();
    QThread::msleep(keyHoldMs);
    // Every key that went down comes up again.
    m_device.key(v, false);
    if (withShift)
        m_device.key(leftShift, false);
    m_device.key(leftControl, false);
    return m_device.flush() && sent;
}
