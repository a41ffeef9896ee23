// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard of the headless Wayland test desktop, plugged in through the virtual-keyboard protocol before
// any window starts, as a real keyboard would be. It reads commands, one per line, from standard input:
//   tap KEY[+KEY...]   presses the keys in order and releases them in reverse (tap ctrl+alt+super+v)
//   down KEY / up KEY  presses or releases one key
// and answers "ok" after each (once the compositor has taken the keys). Keys: ctrl, alt, super, shift and
// the letters a-z, on a US keymap. Prints "ready" once plugged in.
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
wl_seat* seat = nullptr;
zwp_virtual_keyboard_manager_v1* manager = nullptr;

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void globalRemove(void*, wl_registry*, uint32_t) {}

const std::map<std::string, uint32_t>& evdevCodes()
{
    static const std::map<std::string, uint32_t> codes = [] {
        std::map<std::string, uint32_t> m{{"ctrl", 29}, {"shift", 42}, {"alt", 56}, {"super", 125}};
        const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
        const uint32_t starts[] = {16, 30, 44};
        for (int r = 0; r < 3; ++r) {
            for (size_t i = 0; rows[r][i]; ++i)
                m[std::string(1, rows[r][i])] = starts[r] + uint32_t(i);
        }
        return m;
    }();
    return codes;
}

uint32_t nowMs()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct Keyboard {
    wl_display* display;
    zwp_virtual_keyboard_v1* keyboard;
    xkb_state* state;

    void key(uint32_t code, bool down)
    {
        zwp_virtual_keyboard_v1_key(keyboard, nowMs(), code,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        xkb_state_update_key(state, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        zwp_virtual_keyboard_v1_modifiers(keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED), 0);
        wl_display_roundtrip(display);
    }
};

bool parseKeys(const std::string& combination, std::vector<uint32_t>& out)
{
    std::stringstream parts(combination);
    std::string name;
    while (std::getline(parts, name, '+')) {
        const auto it = evdevCodes().find(name);
        if (it == evdevCodes().end())
            return false;
        out.push_back(it->second);
    }
    return !out.empty();
}
} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("no Wayland display\n", stderr);
        return 1;
    }
    static const wl_registry_listener listener = {.global = global, .global_remove = globalRemove};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, nullptr);
    wl_display_roundtrip(display);
    if (!seat || !manager) {
        std::fputs("the compositor offers no virtual keyboards\n", stderr);
        return 1;
    }

    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        std::fputs("no US keymap\n", stderr);
        return 1;
    }
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("test-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != ssize_t(size)) {
        std::fputs("cannot hand over the keymap\n", stderr);
        return 1;
    }
    std::free(text);

    Keyboard keyboard{display, zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat),
                      xkb_state_new(keymap)};
    zwp_virtual_keyboard_v1_keymap(keyboard.keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
    close(fd);
    if (wl_display_roundtrip(display) < 0) {
        std::fputs("the compositor refused the keyboard\n", stderr);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::stringstream words(line);
        std::string verb, combination;
        words >> verb >> combination;
        std::vector<uint32_t> keys;
        if (!parseKeys(combination, keys)) {
            std::printf("error unknown keys: %s\n", combination.c_str());
            std::fflush(stdout);
            continue;
        }
        if (verb == "tap") {
            for (const uint32_t key : keys)
                keyboard.key(key, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            for (auto it = keys.rbegin(); it != keys.rend(); ++it)
                keyboard.key(*it, false);
        } else if (verb == "down" || verb == "up") {
            for (const uint32_t key : keys)
                keyboard.key(key, verb == "down");
        } else {
            std::printf("error unknown command: %s\n", verb.c_str());
            std::fflush(stdout);
            continue;
        }
        std::puts("ok");
        std::fflush(stdout);
    }
    return 0;
}
