// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/X11Session.h"

#include "platform/linux/DBusNotifier.h"
#include "platform/linux/DesktopSecretStore.h"
#include "platform/linux/DesktopUrlOpener.h"
#include "platform/linux/IniDefaultsStore.h"
#include "platform/linux/QProcessRunner.h"
#include "platform/linux/QtClipboardPasteboard.h"
#include "platform/linux/QtHttpClient.h"
#include "platform/linux/X11KeyInjector.h"
#include "platform/linux/XcbHotkeyRegistrar.h"

X11Session::X11Session()
    : m_pasteboard(std::make_unique<QtClipboardPasteboard>()), m_defaults(std::make_unique<IniDefaultsStore>()),
      m_secrets(std::make_unique<DesktopSecretStore>()), m_http(std::make_unique<QtHttpClient>()),
      m_hotkeys(std::make_unique<XcbHotkeyRegistrar>()), m_keys(std::make_unique<X11KeyInjector>()),
      m_notifier(std::make_unique<DBusNotifier>()), m_processes(std::make_unique<QProcessRunner>()),
      m_urls(std::make_unique<DesktopUrlOpener>()),
      m_services(std::make_unique<Services>(Services{*m_pasteboard, *m_defaults, *m_secrets, *m_http, *m_hotkeys,
                                                     *m_keys, *m_notifier, *m_processes, *m_urls}))
{
}

X11Session::~X11Session() = default;
