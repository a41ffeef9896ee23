// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/VirtualKeyboard.h"

#include "platform/wayland/WaylandConnection.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <QElapsedTimer>
#include <QThread>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// evdev key codes: an XKB key code is the evdev code plus 8.
constexpr quint32 evdevOffset = 8;
constexpr quint32 leftControl = 29;
constexpr quint32 leftShift = 42;
// Some programs miss a key whose press and release arrive in the same instant.
constexpr int keyHoldMs = 30;

struct KeymapText {
    QByteArray text;
    quint32 controlMask = 0;
    quint32 shiftMask = 0;
    quint32 vCode = 0;
};

std::optional<KeymapText> usKeymap()
{
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                       &xkb_context_unref);
    if (!context)
        return std::nullopt;
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return std::nullopt;
    KeymapText result;
    char* text = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return std::nullopt;
    result.text = QByteArray(text, qsizetype(std::strlen(text)) + 1); // the terminating zero is part of it
    std::free(text);
    const xkb_mod_index_t control = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_CTRL);
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    if (control == XKB_MOD_INVALID || shift == XKB_MOD_INVALID)
        return std::nullopt;
    result.controlMask = 1u << control;
    result.shiftMask = 1u << shift;
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap.get()); code <= xkb_keymap_max_keycode(keymap.get());
         ++code) {
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap.get(), code, 0, 0, &syms) == 1 && syms[0] == XKB_KEY_v) {
            result.vCode = code - evdevOffset;
            break;
        }
    }
    if (result.vCode == 0)
        return std::nullopt;
    return result;
}

quint32 nowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return quint32(clock.elapsed());
}
} // namespace

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::create(std::shared_ptr<WaylandConnection> connection)
{
    if (!connection || !connection->virtualKeyboard() || !connection->seat())
        return nullptr;
    const std::optional<KeymapText> keymap = usKeymap();
    if (!keymap)
        return nullptr;
    const int fd = memfd_create("orvalin-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (::write(fd, keymap->text.constData(), size_t(keymap->text.size())) != keymap->text.size()) {
        ::close(fd);
        return nullptr;
    }
    auto* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(connection->virtualKeyboard(), connection->seat());
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, quint32(keymap->text.size()));
    ::close(fd);
    std::unique_ptr<VirtualKeyboard> result(new VirtualKeyboard(connection, keyboard));
    result->m_controlMask = keymap->controlMask;
    result->m_shiftMask = keymap->shiftMask;
    result->m_vCode = keymap->vCode;
    // A compositor that refuses this client virtual keyboards says so with an error on the connection.
    if (!connection->roundtrip() || connection->isBroken())
        return nullptr;
    return result;
}

VirtualKeyboard::VirtualKeyboard(std::shared_ptr<WaylandConnection> connection, zwp_virtual_keyboard_v1* keyboard)
    : m_connection(std::move(connection)), m_keyboard(keyboard)
{
}

VirtualKeyboard::~VirtualKeyboard()
{
    zwp_virtual_keyboard_v1_destroy(m_keyboard);
    m_connection->flush();
}

bool VirtualKeyboard::isReady()
{
    return !m_connection->isBroken();
}

void VirtualKeyboard::key(quint32 evdevCode, bool pressed)
{
    zwp_virtual_keyboard_v1_key(m_keyboard, nowMs(), evdevCode,
                                pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

void VirtualKeyboard::modifiers(quint32 depressed)
{
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, depressed, 0, 0, 0);
}

bool VirtualKeyboard::sendPasteShortcut(quint16, bool withShift)
{
    // The key code from the layout search belongs to the user's keymap; this keyboard types with its own.
    std::lock_guard lock(m_mutex);
    if (m_connection->isBroken())
        return false;
    quint32 held = m_controlMask;
    modifiers(0);
    key(leftControl, true);
    modifiers(held);
    if (withShift) {
        key(leftShift, true);
        held |= m_shiftMask;
        modifiers(held);
    }
    key(m_vCode, true);
    m_connection->flush();
    QThread::msleep(keyHoldMs);
    key(m_vCode, false);
    if (withShift) {
        key(leftShift, false);
        modifiers(m_controlMask);
    }
    key(leftControl, false);
    modifiers(0);
    m_connection->flush();
    return !m_connection->isBroken();
}
