// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Services.h"

#include <memory>

// The Linux implementations for an X11 session, owned together. Built once by main(); its services() are
// handed to whatever needs the desktop. Dropped before the application object, because several of them hold
// Qt objects.
class X11Session final {
public:
    X11Session();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    const Services& services() const { return *m_services; }

private:
    std::unique_ptr<Pasteboard> m_pasteboard;
    std::unique_ptr<DefaultsStore> m_defaults;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<HotkeyRegistrar> m_hotkeys;
    std::unique_ptr<KeyInjector> m_keys;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<ProcessRunner> m_processes;
    std::unique_ptr<UrlOpener> m_urls;
    std::unique_ptr<Services> m_services;
};
