// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/X11KeyInjector.h"

#include "platform/linux/XcbHotkeyRegistrar.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <xcb/xcb.h>
// WORKAROUND: xcb/xkb.h names a struct member "explicit", a C++ keyword. Clang warns about a macro that
// hides a keyword; here hiding it is the point, for this one header only.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#include <xcb/xtest.h>

#include <poll.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The user may still be holding the hotkey's modifiers when the paste is due; give them this long to let go.
constexpr int modifierReleaseWaitMs = 2000;
// Some programs miss a key whose press and release arrive in the same instant.
constexpr int keyHoldMs = 30;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T> Reply<T> reply(T* raw)
{
    return Reply<T>(raw, &std::free);
}

xcb_connection_t* connection()
{
    auto* app = qGuiApp;
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return nullptr;
    xcb_connection_t* c = x11->connection();
    if (!c || xcb_connection_has_error(c))
        return nullptr;
    return c;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Latin-1 keysyms are their code points; Unicode keysyms carry theirs with 0x01000000 added. Other legacy
// keysyms never type a Latin letter, which is all the layout search looks for.
std::optional<char32_t> keysymCharacter(xcb_keysym_t sym)
{
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
        return char32_t(sym);
    if (sym >= 0x01000100 && sym <= 0x0110ffff)
        return char32_t(sym - 0x01000000);
    return std::nullopt;
}

// Which of a key's groups the effective group selects, by the key's own rule for groups it does not have.
int keyGroup(int effectiveGroup, uint8_t groupInfo)
{
    const int groups = groupInfo & 0x0f;
    if (groups == 0)
        return -1;
    if (effectiveGroup < groups)
        return effectiveGroup;
    switch ((groupInfo >> 6) & 0x03) {
    case 1: // clamp into range
        return groups - 1;
    case 2: { // redirect to one group
        const int target = (groupInfo >> 4) & 0x03;
        return target < groups ? target : 0;
    }
    default: // wrap
        return effectiveGroup % groups;
    }
}

QList<xcb_keycode_t> modifierKeyCodes(xcb_connection_t* c)
{
    QList<xcb_keycode_t> codes;
    auto map = reply(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!map)
        return codes;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(map.get());
    const int count = xcb_get_modifier_mapping_keycodes_length(map.get());
    for (int i = 0; i < count; ++i) {
        if (keys[i] != 0 && !codes.contains(keys[i]))
            codes.append(keys[i]);
    }
    return codes;
}

// The first key code bound to one modifier row (0 Shift, 2 Control, 3 Mod1 for Alt, 6 Mod4 for Super), or 0.
xcb_keycode_t modifierKey(xcb_connection_t* c, int row)
{
    auto map = reply(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!map)
        return 0;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    for (int i = 0; i < perModifier; ++i) {
        if (keys[row * perModifier + i] != 0)
            return keys[row * perModifier + i];
    }
    return 0;
}

QList<xcb_keycode_t> heldKeys(xcb_connection_t* c, const QList<xcb_keycode_t>& candidates)
{
    QList<xcb_keycode_t> held;
    auto keymap = reply(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    if (!keymap)
        return held;
    for (const xcb_keycode_t code : candidates) {
        if (keymap->keys[code / 8] & (1 << (code % 8)))
            held.append(code);
    }
    return held;
}

xcb_void_cookie_t fakeKey(xcb_connection_t* c, uint8_t type, xcb_keycode_t code)
{
    return xcb_test_fake_input_checked(c, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

QStringList windowClass(xcb_connection_t* c, xcb_window_t window)
{
    auto prop = reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!prop || prop->format != 8 || xcb_get_property_value_length(prop.get()) <= 0)
        return {};
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(prop.get())),
                           xcb_get_property_value_length(prop.get()));
    QStringList parts;
    for (const QByteArray& part : value.split('\0')) {
        if (!part.isEmpty())
            parts.append(QString::fromLatin1(part));
    }
    return parts;
}

// A connection of the injector's own, for what Qt's connection can't do for it: wait for the server to say the
// modifiers are up (Qt's connection delivers events to Qt, not to a pool thread), and notice a new keyboard map
// so the lookups made on the map can be kept from one paste to the next. Between pastes only map changes, which
// are rare, are selected on it, and nobody reads it: it never wakes Orvalin.
class KeyboardWatch {
public:
    ~KeyboardWatch()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    /// Starts following the modifiers: the state is asked for now and every change after it is kept, so the
    /// wait that follows has its answer at hand.
    void watchModifiers()
    {
        QMutexLocker lock(&m_mutex);
        if (open())
            startWatching();
    }

    /// Stops following the modifiers without waiting for them.
    void stopWatching()
    {
        QMutexLocker lock(&m_mutex);
        if (!m_watching)
            return;
        xcb_discard_reply(m_connection, m_stateRequest.sequence);
        m_watching = false;
        select(mapEvents);
        readEvents();
    }

    /// Waits until no modifier key is held, at most until the deadline; false if they were still down then.
    bool waitForModifierRelease(QDeadlineTimer deadline)
    {
        QMutexLocker lock(&m_mutex);
        if (!open())
            return false;
        xcb_connection_t* c = m_connection;
        if (!m_watching)
            startWatching();
        m_watching = false;
        auto state = reply(xcb_xkb_get_state_reply(c, m_stateRequest, nullptr));
        // Every change makes a state event: the last one seen, read meanwhile or now, is at least as new as the
        // answer.
        readEvents();
        bool released = m_lastState.value_or(state && state->baseMods == 0);
        while (!released && !deadline.hasExpired() && !xcb_connection_has_error(c)) {
            pollfd ready{xcb_get_file_descriptor(c), POLLIN, 0};
            if (poll(&ready, 1, int(qMax<qint64>(1, deadline.remainingTime()))) < 0)
                break;
            readEvents();
            released = m_lastState.value_or(released);
        }
        select(mapEvents);
        readEvents();
        return released;
    }

    /// A number that changes whenever the keyboard map may have changed since it was last asked.
    quint64 mapGeneration()
    {
        QMutexLocker lock(&m_mutex);
        if (!open())
            return ++m_generation; // nothing to watch with: never trust a kept lookup
        readEvents();
        return m_generation;
    }

private:
    static constexpr uint16_t stateEvents = XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    static constexpr uint16_t mapEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;

    bool open()
    {
        if (m_connection && !xcb_connection_has_error(m_connection))
            return m_xkbEvent != 0;
        if (m_connection)
            xcb_disconnect(m_connection);
        m_xkbEvent = 0;
        m_watching = false;
        ++m_generation;
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        auto use = reply(xcb_xkb_use_extension_reply(m_connection, xcb_xkb_use_extension(m_connection, 1, 0), nullptr));
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_connection, &xcb_xkb_id);
        if (!use || !use->supported || !ext || !ext->present)
            return false;
        m_xkbEvent = ext->first_event;
        select(mapEvents);
        return true;
    }

    // State events first, then the state itself: no change can fall between the answer and the events.
    void startWatching()
    {
        if (m_watching)
            xcb_discard_reply(m_connection, m_stateRequest.sequence);
        readEvents();
        m_lastState.reset();
        select(stateEvents | mapEvents);
        m_stateRequest = xcb_xkb_get_state(m_connection, XCB_XKB_ID_USE_CORE_KBD);
        xcb_flush(m_connection);
        m_watching = true;
    }

    void select(uint16_t events)
    {
        // Every event type named is either cleared or selected whole, so no per-type details are needed.
        const uint16_t all = stateEvents | mapEvents;
        xcb_xkb_select_events(m_connection, XCB_XKB_ID_USE_CORE_KBD, all, uint16_t(all & ~events), events, 0, 0,
                              nullptr);
        xcb_flush(m_connection);
    }

    // Reads what has arrived: map changes, and the last state event's news (whether no modifier is held).
    void readEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == m_xkbEvent) {
                const uint8_t xkbType = event->pad0;
                if (xkbType == XCB_XKB_STATE_NOTIFY)
                    m_lastState = reinterpret_cast<xcb_xkb_state_notify_event_t*>(event)->baseMods == 0;
                else
                    ++m_generation;
            } else if (type == XCB_MAPPING_NOTIFY) {
                ++m_generation;
            }
            std::free(event);
        }
    }

    QMutex m_mutex;
    xcb_connection_t* m_connection = nullptr;
    uint8_t m_xkbEvent = 0;
    quint64 m_generation = 0;
    // The state asked for by watchModifiers(), whose answer the next wait takes.
    bool m_watching = false;
    xcb_xkb_get_state_cookie_t m_stateRequest{};
    std::optional<bool> m_lastState;
};

KeyboardWatch& keyboardWatch()
{
    static KeyboardWatch watch;
    return watch;
}

} // namespace

bool X11KeyInjector::canInjectKeys()
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_test_id);
    return ext && ext->present;
}

QList<LayoutKey> X11KeyInjector::plainLevelKeys()
{
    QList<LayoutKey> keys;
    xcb_connection_t* c = connection();
    if (!c)
        return keys;
    // Qt has already enabled XKB on its connection; asking again is harmless and covers a server without it.
    auto use = reply(xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, 1, 0), nullptr));
    if (!use || !use->supported)
        return keys;

    auto state = reply(xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    const int group = state ? state->group : 0;
    const quint64 generation = keyboardWatch().mapGeneration();
    QMutexLocker lock(&m_mutex);
    if (generation == m_layoutGeneration && group == m_layoutGroup)
        return m_layoutKeys;

    auto map = reply(xcb_xkb_get_map_reply(c,
                                           xcb_xkb_get_map(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_MAP_PART_KEY_SYMS, 0, 0,
                                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                                           nullptr));
    if (!map)
        return keys;
    xcb_xkb_get_map_map_t parts{};
    xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(map.get()), map->nTypes, map->nKeySyms, map->nKeyActions,
                               map->totalActions, map->totalKeyBehaviors, map->virtualMods, map->totalKeyExplicit,
                               map->totalModMapKeys, map->totalVModMapKeys, map->present, &parts);
    xcb_xkb_key_sym_map_iterator_t it = xcb_xkb_get_map_map_syms_rtrn_iterator(map.get(), &parts);
    for (int index = 0; it.rem > 0; xcb_xkb_key_sym_map_next(&it), ++index) {
        const xcb_xkb_key_sym_map_t* key = it.data;
        const int keyGroupIndex = keyGroup(group, key->groupInfo);
        if (keyGroupIndex < 0 || key->width == 0)
            continue;
        const int symIndex = keyGroupIndex * key->width; // level 1: the key pressed with no modifier
        if (symIndex >= key->nSyms)
            continue;
        const xcb_keysym_t sym = xcb_xkb_key_sym_map_syms(key)[symIndex];
        if (const auto character = keysymCharacter(sym))
            keys.append({quint16(map->firstKeySym + index), *character});
    }
    m_layoutGeneration = generation;
    m_layoutGroup = group;
    m_layoutKeys = keys;
    return keys;
}

X11KeyInjector::ModifierKeys X11KeyInjector::modifierKeys()
{
    xcb_connection_t* c = connection();
    const quint64 generation = keyboardWatch().mapGeneration();
    QMutexLocker lock(&m_mutex);
    if (generation != m_modifierGeneration && c) {
        m_modifierKeys = {modifierKeyCodes(c), modifierKey(c, 2), modifierKey(c, 0), modifierKey(c, 3),
                          modifierKey(c, 6)};
        m_modifierGeneration = generation;
    }
    return m_modifierKeys;
}

bool X11KeyInjector::keyboardGrabbedElsewhere()
{
    // While the user still holds the hotkey, the keyboard is grabbed by Orvalin itself, so nobody else can
    // hold it. Probing then would replace that grab with ours and end it at the ungrab: the key's release would
    // go to the focused window, and the next press of the hotkey would look like auto-repeat.
    if (XcbHotkeyRegistrar::hotkeyGrabActive())
        return false;
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const xcb_window_t root = rootWindow(c);
    auto grab = reply(xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr));
    if (!grab)
        return false;
    if (grab->status == XCB_GRAB_STATUS_SUCCESS) {
        // Only a probe: hand the keyboard back before anyone notices.
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
        return false;
    }
    return grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED || grab->status == XCB_GRAB_STATUS_FROZEN;
}

QStringList X11KeyInjector::focusedWindowClass()
{
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    auto focus = reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!focus)
        return {};
    const xcb_window_t root = rootWindow(c);
    xcb_window_t window = focus->focus;
    // The focus may sit on a child of the application's top-level window (XCB_INPUT_FOCUS_POINTER_ROOT is 1).
    for (int depth = 0; depth < 32 && window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT && window != root;
         ++depth) {
        const QStringList wmClass = windowClass(c, window);
        if (!wmClass.isEmpty())
            return wmClass;
        auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree)
            break;
        window = tree->parent;
    }
    return {};
}

void X11KeyInjector::preparePaste()
{
    keyboardWatch().watchModifiers();
}

bool X11KeyInjector::sendPasteShortcut(quint16 keyCode, bool withShift)
{
    return sendKeys(ModifierMask::control | (withShift ? ModifierMask::shift : 0), keyCode);
}

std::optional<quint16> X11KeyInjector::keyCodeForKeysym(quint32 keysym)
{
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto map = reply(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr));
    if (!map || map->keysyms_per_keycode == 0)
        return std::nullopt;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
    // The key's first level: the one typed with no modifier, as a named key is.
    for (int index = 0; index < length; index += map->keysyms_per_keycode) {
        if (syms[index] == keysym)
            return quint16(setup->min_keycode + index / map->keysyms_per_keycode);
    }
    return std::nullopt;
}

bool X11KeyInjector::sendKeys(quint32 modifiers, quint16 keyCode)
{
    xcb_connection_t* c = connection();
    const ModifierKeys keys = c ? modifierKeys() : ModifierKeys{};
    // In the order the modifiers go down; they come up in reverse.
    const std::array<std::pair<quint32, xcb_keycode_t>, 4> rows{{{ModifierMask::control, keys.control},
                                                                 {ModifierMask::shift, keys.shift},
                                                                 {ModifierMask::option, keys.alt},
                                                                 {ModifierMask::command, keys.super}}};
    QList<xcb_keycode_t> down;
    bool missing = false;
    for (const auto& [mask, code] : rows) {
        if (!(modifiers & mask))
            continue;
        if (code == 0)
            missing = true;
        down.append(code);
    }
    if (!c || !canInjectKeys() || keyCode < 8 || keyCode > 255 || missing) {
        keyboardWatch().stopWatching();
        return false;
    }
    const auto key = xcb_keycode_t(keyCode);

    // Modifiers still held from the hotkey would turn Ctrl+V into Ctrl+Alt+Super+V in the target. Wait for the
    // server to report them released; whatever is still down after the wait gets a key-up of its own.
    QList<xcb_keycode_t> held;
    if (!keyboardWatch().waitForModifierRelease(QDeadlineTimer(modifierReleaseWaitMs)))
        held = heldKeys(c, keys.all);

    QList<xcb_void_cookie_t> cookies;
    for (const xcb_keycode_t code : std::as_const(held))
        cookies.append(fakeKey(c, XCB_KEY_RELEASE, code));
    for (const xcb_keycode_t code : std::as_const(down))
        cookies.append(fakeKey(c, XCB_KEY_PRESS, code));
    cookies.append(fakeKey(c, XCB_KEY_PRESS, key));
    xcb_flush(c);
    QThread::msleep(keyHoldMs);
    cookies.append(fakeKey(c, XCB_KEY_RELEASE, key));
    for (auto it = down.crbegin(); it != down.crend(); ++it)
        cookies.append(fakeKey(c, XCB_KEY_RELEASE, *it));
    xcb_flush(c);

    bool ok = true;
    for (const xcb_void_cookie_t cookie : std::as_const(cookies)) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            ok = false;
            std::free(error);
        }
    }
    return ok;
}
