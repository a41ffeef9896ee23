// SPDX-License-Identifier: GPL-3.0-or-later
//
// The X side of scripts/bench: times taken from the X server itself, not from the programs measured.
//
//   orvalin-bench-x11 dock --log FILE -- [NAME=VALUE...] PROGRAM [ARGS...]
//       Starts PROGRAM (output to FILE) and watches the tray's window tree: prints "pid N" and, once a window of
//       PROGRAM's is mapped inside the tray, "docked MS" (milliseconds since the start). PROGRAM keeps running.
//   orvalin-bench-x11 keys
//       Records every key event the server processes (the RECORD extension, all clients) and reads commands
//       from standard input, one a line:
//         press HOLD_MS WAIT_MS
//                         types Ctrl+Alt+Super+V through XTEST (V released at once, the modifiers HOLD_MS
//                         later), then waits up to WAIT_MS for the next press of the V key by anyone else, and
//                         prints "ok HOTKEY RELEASED INJECTED SENT": the server times (ms) of the hotkey's V
//                         press, of the last modifier release and of the other client's V press, and the
//                         monotonic clock (CLOCK_MONOTONIC, ms) when the hotkey was sent; or "timeout"
//                         ("sent" when WAIT_MS is 0).
//         quit
#include <xcb/record.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool hasClass(xcb_connection_t* c, xcb_window_t window, const std::string& wanted)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
    bool found = false;
    if (r && r->format == 8) {
        const char* value = static_cast<const char*>(xcb_get_property_value(r));
        const int length = xcb_get_property_value_length(r);
        for (int at = 0; at < length; at += int(std::strlen(value + at)) + 1)
            found = found || wanted == std::string(value + at, strnlen(value + at, size_t(length - at)));
    }
    std::free(r);
    return found;
}

std::vector<xcb_window_t> children(xcb_connection_t* c, xcb_window_t window)
{
    std::vector<xcb_window_t> result;
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (r) {
        const xcb_window_t* kids = xcb_query_tree_children(r);
        result.assign(kids, kids + xcb_query_tree_children_length(r));
    }
    std::free(r);
    return result;
}

bool viewable(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool result = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return result;
}

// Whether a window of another client than the tray is visible inside this tray window.
bool iconInside(xcb_connection_t* c, xcb_window_t window, uint32_t trayBase, uint32_t idMask)
{
    for (const xcb_window_t child : children(c, window)) {
        if ((child & ~idMask) != trayBase ? viewable(c, child) : iconInside(c, child, trayBase, idMask))
            return true;
    }
    return false;
}

void watchSubstructure(xcb_connection_t* c, xcb_window_t window)
{
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
}

// The tray is the tint2 panel; icons are mapped somewhere inside its window tree.
int dock(const std::string& logPath, char** program)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "orvalin-bench-x11: no X display\n");
        return 2;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const uint32_t idMask = setup->resource_id_mask;

    std::set<xcb_window_t> tray;
    std::vector<xcb_window_t> pending{root};
    while (!pending.empty()) {
        const xcb_window_t window = pending.back();
        pending.pop_back();
        for (const xcb_window_t child : children(c, window)) {
            if (tray.count(window) || hasClass(c, child, "tint2"))
                tray.insert(child);
            pending.push_back(child);
        }
    }
    if (tray.empty()) {
        std::fprintf(stderr, "orvalin-bench-x11: no tint2 tray on this display\n");
        return 2;
    }
    // Windows created by tint2 itself carry its resource base; an icon belongs to another client.
    const uint32_t trayBase = *tray.begin() & ~idMask;
    for (const xcb_window_t window : tray)
        watchSubstructure(c, window);
    xcb_flush(c);

    // Leading NAME=VALUE words set the program's environment, as env(1) would, but without a second exec that
    // the start-up time would include.
    char** command = program;
    while (*command && std::strchr(*command, '=') && **command != '=')
        ++command;
    if (!*command) {
        std::fprintf(stderr, "orvalin-bench-x11: no program to start\n");
        return 2;
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
            close(out);
        }
        setsid();
        for (char** assignment = program; assignment != command; ++assignment)
            putenv(*assignment);
        execvp(command[0], command);
        _exit(127);
    }
    std::printf("pid %d\n", int(pid));
    std::fflush(stdout);

    const int fd = xcb_get_file_descriptor(c);
    while (msSince(start) < 20000) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (tray.count(created->parent) && (created->window & ~idMask) == trayBase) {
                    tray.insert(created->window);
                    watchSubstructure(c, created->window);
                    xcb_flush(c);
                    // Whatever happened inside it before this program listened there.
                    if (viewable(c, created->window) && iconInside(c, created->window, trayBase, idMask)) {
                        std::printf("docked %.1f\n", msSince(start));
                        std::free(event);
                        return 0;
                    }
                }
            } else if (type == XCB_MAP_NOTIFY) {
                // The icon itself mapped, or a tray window around it: the tray may have mapped the icon inside a
                // window of its own before this program was listening there.
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                const bool foreign = (mapped->window & ~idMask) != trayBase;
                if (tray.count(mapped->event) && (foreign || iconInside(c, mapped->window, trayBase, idMask))) {
                    std::printf("docked %.1f\n", msSince(start));
                    std::free(event);
                    return 0;
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            return 2;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "orvalin-bench-x11: %s exited before docking\n", command[0]);
            return 1;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 100000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    std::fprintf(stderr, "orvalin-bench-x11: no tray icon after 20 s\n");
    return 1;
}

struct KeyEvent {
    uint8_t type;
    uint8_t code;
    uint32_t time;
};

class Recorder {
public:
    bool start()
    {
        m_data = xcb_connect(nullptr, nullptr);
        m_control = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_data) || xcb_connection_has_error(m_control))
            return false;
        const xcb_record_context_t context = xcb_generate_id(m_control);
        xcb_record_range_t range{};
        range.device_events.first = XCB_KEY_PRESS;
        range.device_events.last = XCB_KEY_RELEASE;
        const xcb_record_client_spec_t clients = XCB_RECORD_CS_ALL_CLIENTS;
        xcb_generic_error_t* error = xcb_request_check(
            m_control, xcb_record_create_context_checked(m_control, context, 0, 1, 1, &clients, &range));
        if (error) {
            std::free(error);
            return false;
        }
        m_thread = std::thread([this, context] { run(context); });
        m_thread.detach();
        return true;
    }

    // The next recorded event that matches, or nothing after the deadline.
    bool next(KeyEvent& out, Clock::time_point deadline)
    {
        std::unique_lock lock(m_mutex);
        if (!m_ready.wait_until(lock, deadline, [this] { return !m_events.empty(); }))
            return false;
        out = m_events.front();
        m_events.pop_front();
        return true;
    }

    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }

private:
    void run(xcb_record_context_t context)
    {
        const xcb_record_enable_context_cookie_t cookie = xcb_record_enable_context(m_data, context);
        while (xcb_record_enable_context_reply_t* reply = xcb_record_enable_context_reply(m_data, cookie, nullptr)) {
            if (reply->category == 0 /* from the server */) {
                const uint8_t* data = xcb_record_enable_context_data(reply);
                const int length = xcb_record_enable_context_data_length(reply);
                std::lock_guard lock(m_mutex);
                for (int at = 0; at + 32 <= length; at += 32) {
                    KeyEvent event{uint8_t(data[at] & 0x7f), data[at + 1], 0};
                    std::memcpy(&event.time, data + at + 4, 4);
                    if (event.type == XCB_KEY_PRESS || event.type == XCB_KEY_RELEASE)
                        m_events.push_back(event);
                }
                m_ready.notify_all();
            }
            std::free(reply);
        }
    }

    xcb_connection_t* m_data = nullptr;
    xcb_connection_t* m_control = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<KeyEvent> m_events;
};

xcb_keycode_t keycode(xcb_key_symbols_t* symbols, xcb_keysym_t sym)
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, sym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
}

int keys()
{
    Recorder recorder;
    if (!recorder.start()) {
        std::fprintf(stderr, "orvalin-bench-x11: the X server offers no RECORD extension\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    const xcb_keycode_t control = keycode(symbols, 0xffe3), alt = keycode(symbols, 0xffe9),
                        super = keycode(symbols, 0xffeb), v = keycode(symbols, 0x76);
    if (!control || !alt || !super || !v) {
        std::fprintf(stderr, "orvalin-bench-x11: the keyboard map lacks Control_L, Alt_L, Super_L or v\n");
        return 2;
    }
    const xcb_keycode_t modifiers[] = {control, alt, super};
    auto fake = [c](uint8_t type, xcb_keycode_t code) {
        xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    // Make sure the recorder is running before the first press.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    std::string command;
    while (std::cin >> command) {
        if (command == "quit")
            break;
        if (command != "press") {
            std::printf("unknown %s\n", command.c_str());
            std::fflush(stdout);
            continue;
        }
        int holdMs = 0, waitMs = 0;
        std::cin >> holdMs >> waitMs;
        recorder.clear();
        const double sentMs = std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
        for (const xcb_keycode_t m : modifiers)
            fake(XCB_KEY_PRESS, m);
        fake(XCB_KEY_PRESS, v);
        xcb_flush(c);
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        fake(XCB_KEY_RELEASE, v);
        xcb_flush(c);
        if (holdMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        for (const xcb_keycode_t m : modifiers)
            fake(XCB_KEY_RELEASE, m);
        xcb_flush(c);

        // Our own events come first in the record: V pressed, the modifiers let go; then the injected key.
        if (waitMs <= 0) {
            std::printf("sent\n");
            std::fflush(stdout);
            continue;
        }
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        KeyEvent event{};
        uint32_t hotkey = 0, released = 0, injected = 0;
        int ownReleases = 0;
        bool ownV = false, ok = false;
        while (recorder.next(event, deadline)) {
            if (event.type == XCB_KEY_PRESS && event.code == v) {
                if (!ownV) {
                    ownV = true;
                    hotkey = event.time;
                } else {
                    injected = event.time;
                    ok = true;
                    break;
                }
            } else if (event.type == XCB_KEY_RELEASE && ownV && ownReleases < 3 &&
                       (event.code == control || event.code == alt || event.code == super)) {
                ++ownReleases;
                released = event.time;
            }
        }
        if (ok) {
            // Let the injected shortcut finish before the next command.
            const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(300);
            while (recorder.next(event, settle)) {
                if (event.type == XCB_KEY_RELEASE && event.code == control)
                    break;
            }
            std::printf("ok %u %u %u %.1f\n", hotkey, released, injected, sentMs);
        } else {
            std::printf("timeout\n");
        }
        std::fflush(stdout);
    }
    xcb_key_symbols_free(symbols);
    xcb_disconnect(c);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "dock" && argc > 5 && std::string(argv[2]) == "--log" && std::string(argv[4]) == "--")
        return dock(argv[3], argv + 5);
    if (mode == "keys")
        return keys();
    std::fprintf(stderr, "usage: orvalin-bench-x11 dock --log FILE -- [NAME=VALUE...] PROGRAM [ARGS...] | keys\n");
    return 2;
}
