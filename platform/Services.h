// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class DefaultsStore;
class HotkeyRegistrar;
class HttpClient;
class KeyInjector;
class Notifier;
class Pasteboard;
class ProcessRunner;
class SecretStore;
class UrlOpener;

// The desktop services of one session, as main() chose them (the X11 ones today). Every object that talks to
// the desktop is handed the references it uses; nothing looks a service up. Tests fill one from the fakes.
struct Services {
    Pasteboard& pasteboard;
    DefaultsStore& defaults;
    SecretStore& secrets;
    HttpClient& http;
    HotkeyRegistrar& hotkeys;
    KeyInjector& keys;
    Notifier& notifier;
    ProcessRunner& processes;
    UrlOpener& urls;
};
