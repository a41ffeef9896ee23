// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakePlatform.h"

#include "core/KeyringQueue.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "platform/linux/QtHttpClient.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
// The platform the log helpers read: the newest one alive.
FakePlatform* g_newest = nullptr;
} // namespace

FakePlatform::FakePlatform(const QVariantMap& storedDefaults)
    : m_log(std::make_unique<LogStore>()), m_defaults(std::make_unique<MemoryDefaultsStore>(storedDefaults)),
      m_pasteboard(std::make_unique<MemoryPasteboard>()), m_secrets(std::make_unique<MemorySecretStore>()),
      m_hotkeys(std::make_unique<FakeHotkeyRegistrar>()), m_keys(std::make_unique<FakeKeyInjector>()),
      m_notifier(std::make_unique<FakeNotifier>()), m_processes(std::make_unique<FakeProcessRunner>()),
      m_urls(std::make_unique<FakeUrlOpener>()), m_http(std::make_unique<QtHttpClient>())
{
    defaults = m_defaults.get();
    pasteboard = m_pasteboard.get();
    secrets = m_secrets.get();
    hotkeys = m_hotkeys.get();
    keys = m_keys.get();
    notifier = m_notifier.get();
    processes = m_processes.get();
    urls = m_urls.get();
    m_services = std::make_unique<Services>(Services{*m_pasteboard, *m_defaults, *m_secrets, *m_http, *m_hotkeys,
                                                     *m_keys, *m_notifier, *m_processes, *m_urls});
    g_newest = this;
}

FakePlatform::~FakePlatform()
{
    if (g_newest == this)
        g_newest = nullptr;
    m_keyring.reset();
    m_settings.reset();
}

Settings& FakePlatform::settings()
{
    if (!m_settings)
        m_settings = std::make_unique<Settings>(*m_defaults);
    return *m_settings;
}

void FakePlatform::reloadSettings()
{
    m_settings.reset();
}

KeyringQueue& FakePlatform::keyring(std::chrono::milliseconds deadline)
{
    if (!m_keyring)
        m_keyring = std::make_unique<KeyringQueue>(*m_secrets, deadline);
    return *m_keyring;
}

void clearLogNow()
{
    if (!g_newest)
        return;
    // Runs only the log's own queued work (lines handed over by other threads, then the clear), not the
    // test's other pending events.
    LogStore& store = g_newest->log();
    store.clear();
    QCoreApplication::sendPostedEvents(&store, QEvent::MetaCall);
}

QStringList logMessages()
{
    QStringList messages;
    if (!g_newest)
        return messages;
    for (const auto& entry : g_newest->log().entries())
        messages.append(entry.message);
    return messages;
}
