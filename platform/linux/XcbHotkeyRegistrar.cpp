// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/XcbHotkeyRegistrar.h"

#include "platform/KeyCombo.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

namespace {
constexpr quint32 numLockKeysym = 0xff7f;
constexpr quint8 badAccess = 10;
// Only these bits take part in matching a press; the rest of the state holds mouse buttons and layout groups.
constexpr quint16 modifierBits = 0xff;

xcb_connection_t* qtConnection()
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui)
        return nullptr;
    auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

quint16 xModifiersFor(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

template <class T> using CPointer = std::unique_ptr<T, decltype(&std::free)>;
} // namespace

XcbHotkeyRegistrar::XcbHotkeyRegistrar() : m_connection(qtConnection())
{
    if (!m_connection || xcb_connection_has_error(m_connection)) {
        m_connection = nullptr;
        return;
    }
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); it.rem; xcb_screen_next(&it))
        m_roots.append(it.data->root);
    readLockModifiers();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbHotkeyRegistrar::~XcbHotkeyRegistrar()
{
    // At exit Qt may already have closed its connection; the server drops the grabs with it then.
    if (!connectionStillOurs())
        return;
    for (const Grab& g : std::as_const(m_grabs))
        ungrab(g);
    xcb_flush(m_connection);
}

void XcbHotkeyRegistrar::installPressHandler(PressHandler handler)
{
    m_handler = std::move(handler);
}

void XcbHotkeyRegistrar::removePressHandler()
{
    m_handler = nullptr;
}

HotkeyRegistrar::Result XcbHotkeyRegistrar::registerHotkey(HotkeyId id, KeyCombo combo)
{
    if (!m_connection)
        return Result::noDisplay;
    const auto xKeyCode = keyCodeFor(combo.key());
    if (!xKeyCode)
        return Result::unmappedKey;
    const Grab g{id, *xKeyCode, xModifiersFor(combo.keyboardModifiers())};
    const Result result = grab(g);
    if (result == Result::registered)
        m_grabs.append(g);
    return result;
}

void XcbHotkeyRegistrar::unregisterHotkey(HotkeyId id)
{
    const auto it = std::find_if(m_grabs.begin(), m_grabs.end(), [id](const Grab& g) { return g.id == id; });
    if (it == m_grabs.end())
        return;
    const Grab g = *it;
    m_grabs.erase(it);
    // The same combination listed twice shares one X grab: it stays while another registration needs it.
    const bool sameGrabStays = std::any_of(m_grabs.cbegin(), m_grabs.cend(), [&g](const Grab& other) {
        return other.xKeyCode == g.xKeyCode && other.xModifiers == g.xModifiers;
    });
    if (!sameGrabStays) {
        ungrab(g);
        xcb_flush(m_connection);
    }
    const bool keyStillGrabbed =
        std::any_of(m_grabs.cbegin(), m_grabs.cend(), [&g](const Grab& other) { return other.xKeyCode == g.xKeyCode; });
    if (!keyStillGrabbed) {
        m_heldKeys.remove(g.xKeyCode);
        heldKeysChanged();
    }
}

HotkeyRegistrar::Result XcbHotkeyRegistrar::grab(const Grab& g)
{
    QList<xcb_void_cookie_t> cookies;
    for (const quint32 root : std::as_const(m_roots)) {
        for (const quint16 locks : lockVariants()) {
            cookies.append(xcb_grab_key_checked(m_connection, 0, root, g.xModifiers | locks, xcb_keycode_t(g.xKeyCode),
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    Result result = Result::registered;
    for (const auto& cookie : std::as_const(cookies)) {
        // Every cookie is checked so that no error is left over for Qt's queue to print.
        if (CPointer<xcb_generic_error_t> error{xcb_request_check(m_connection, cookie), &std::free}) {
            // Anything but BadAccess means this server has no such key (a code outside its range).
            if (result == Result::registered || error->error_code == badAccess)
                result = error->error_code == badAccess ? Result::takenByAnotherProgram : Result::unmappedKey;
        }
    }
    if (result != Result::registered) {
        // Another client owns at least one lock state of this combination: a hotkey that works only with
        // Num Lock off would be a puzzle, so none of its grabs stay.
        ungrab(g);
        xcb_flush(m_connection);
    }
    return result;
}

void XcbHotkeyRegistrar::ungrab(const Grab& g)
{
    for (const quint32 root : std::as_const(m_roots)) {
        for (const quint16 locks : lockVariants())
            xcb_ungrab_key(m_connection, xcb_keycode_t(g.xKeyCode), root, g.xModifiers | locks);
    }
}

QList<quint16> XcbHotkeyRegistrar::lockVariants() const
{
    QList<quint16> variants{0, XCB_MOD_MASK_LOCK};
    if (m_numLockMask != 0 && m_numLockMask != XCB_MOD_MASK_LOCK) {
        variants.append(m_numLockMask);
        variants.append(quint16(m_numLockMask | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

void XcbHotkeyRegistrar::readLockModifiers()
{
    // Num Lock is whichever modifier the server's map puts the Num_Lock key on (usually, not always, Mod2).
    m_numLockMask = 0;
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols{xcb_key_symbols_alloc(m_connection),
                                                                                &xcb_key_symbols_free};
    if (!symbols)
        return;
    CPointer<xcb_keycode_t> numLockKeys{xcb_key_symbols_get_keycode(symbols.get(), numLockKeysym), &std::free};
    if (!numLockKeys)
        return;
    CPointer<xcb_get_modifier_mapping_reply_t> mapping{
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr), &std::free};
    if (!mapping)
        return;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t key = keys[modifier * perModifier + i];
            if (key == 0)
                continue;
            for (const xcb_keycode_t* n = numLockKeys.get(); *n != XCB_NO_SYMBOL; ++n) {
                if (*n == key)
                    m_numLockMask |= quint16(1u << modifier);
            }
        }
    }
}

std::optional<quint32> XcbHotkeyRegistrar::keyCodeFor(Qt::Key key) const
{
    const quint32 keysym = KeyCombos::keysym(key);
    if (keysym == 0)
        return std::nullopt;
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols{xcb_key_symbols_alloc(m_connection),
                                                                                &xcb_key_symbols_free};
    if (!symbols)
        return std::nullopt;
    CPointer<xcb_keycode_t> codes{xcb_key_symbols_get_keycode(symbols.get(), keysym), &std::free};
    if (!codes || *codes.get() == XCB_NO_SYMBOL)
        return std::nullopt;
    return quint32(*codes.get());
}

bool XcbHotkeyRegistrar::connectionStillOurs() const
{
    return m_connection && qtConnection() == m_connection;
}

bool XcbHotkeyRegistrar::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    Q_UNUSED(result)
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
        return handleKeyPress(event);
    case XCB_KEY_RELEASE:
        return handleKeyRelease(event);
    case XCB_MAPPING_NOTIFY: {
        // The lock keys may have moved to other modifiers: grab every combination again with the new map.
        const auto* notify = static_cast<const xcb_mapping_notify_event_t*>(message);
        if (notify->request == XCB_MAPPING_MODIFIER && !m_grabs.isEmpty()) {
            for (const Grab& g : std::as_const(m_grabs))
                ungrab(g);
            readLockModifiers();
            QList<Grab> kept;
            for (const Grab& g : std::as_const(m_grabs)) {
                if (grab(g) == Result::registered)
                    kept.append(g);
            }
            m_grabs = kept;
        } else if (notify->request == XCB_MAPPING_MODIFIER) {
            readLockModifiers();
        }
        return false;
    }
    default:
        return false;
    }
}

bool XcbHotkeyRegistrar::handleKeyPress(const void* message)
{
    const auto* event = static_cast<const xcb_key_press_event_t*>(message);
    if (!m_roots.contains(event->event))
        return false;
    const quint16 state = event->state & modifierBits & ~(XCB_MOD_MASK_LOCK | m_numLockMask);
    const auto it = std::find_if(m_grabs.cbegin(), m_grabs.cend(),
                                 [&](const Grab& g) { return g.xKeyCode == event->detail && g.xModifiers == state; });
    if (it == m_grabs.cend())
        return false;
    const bool repeat =
        m_heldKeys.contains(event->detail) || (m_lastReleasedKey == event->detail && m_lastReleaseTime == event->time);
    m_heldKeys.insert(event->detail);
    heldKeysChanged();
    if (!repeat && m_handler)
        m_handler(it->id);
    return true;
}

bool XcbHotkeyRegistrar::handleKeyRelease(const void* message)
{
    const auto* event = static_cast<const xcb_key_release_event_t*>(message);
    if (!m_roots.contains(event->event) || !m_heldKeys.remove(event->detail))
        return false;
    heldKeysChanged();
    m_lastReleasedKey = event->detail;
    m_lastReleaseTime = event->time;
    return true;
}

namespace {
std::atomic<bool> g_hotkeyGrabActive{false};
}

bool XcbHotkeyRegistrar::hotkeyGrabActive()
{
    return g_hotkeyGrabActive.load();
}

void XcbHotkeyRegistrar::heldKeysChanged()
{
    g_hotkeyGrabActive.store(!m_heldKeys.isEmpty());
}
