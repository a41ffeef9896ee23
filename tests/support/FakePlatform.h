// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/fake/FakeHotkeyRegistrar.h"
#include "platform/fake/FakeKeyInjector.h"
#include "platform/fake/FakeNotifier.h"
#include "platform/fake/FakeProcessRunner.h"
#include "platform/fake/FakeUrlOpener.h"
#include "platform/fake/MemoryDefaultsStore.h"
#include "platform/fake/MemoryPasteboard.h"
#include "platform/fake/MemorySecretStore.h"
#include "platform/Services.h"

#include <QVariantMap>

#include <chrono>
#include <memory>

class HttpClient;
class KeyringQueue;
class LogStore;
class Settings;

// A whole set of desktop services made of the fakes in platform/fake, with the Settings, the log and the
// keyring queue built on them, as main() builds them on the real ones. Nothing in it reaches the desktop; its
// HTTP client is Qt's real one, which the tests point only at services they start on 127.0.0.1. Construct one
// in init() (or per test); its log is where log() writes while it exists.
class FakePlatform {
public:
    explicit FakePlatform(const QVariantMap& storedDefaults = {});
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    const Services& services() const { return *m_services; }
    /// The settings, loaded from the memory defaults store on first use.
    Settings& settings();
    /// Drops the settings, so that the next settings() loads them again from the store (as at the next start).
    void reloadSettings();
    LogStore& log() { return *m_log; }
    /// The keyring queue over the memory secret store, made on first use with the given deadline.
    KeyringQueue& keyring(std::chrono::milliseconds deadline = std::chrono::seconds(30));
    HttpClient& http() { return *m_http; }

    MemoryDefaultsStore* defaults = nullptr;
    MemoryPasteboard* pasteboard = nullptr;
    MemorySecretStore* secrets = nullptr;
    FakeHotkeyRegistrar* hotkeys = nullptr;
    FakeKeyInjector* keys = nullptr;
    FakeNotifier* notifier = nullptr;
    FakeProcessRunner* processes = nullptr;
    FakeUrlOpener* urls = nullptr;

private:
    std::unique_ptr<LogStore> m_log;
    std::unique_ptr<MemoryDefaultsStore> m_defaults;
    std::unique_ptr<MemoryPasteboard> m_pasteboard;
    std::unique_ptr<MemorySecretStore> m_secrets;
    std::unique_ptr<FakeHotkeyRegistrar> m_hotkeys;
    std::unique_ptr<FakeKeyInjector> m_keys;
    std::unique_ptr<FakeNotifier> m_notifier;
    std::unique_ptr<FakeProcessRunner> m_processes;
    std::unique_ptr<FakeUrlOpener> m_urls;
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<KeyringQueue> m_keyring;
};

/// Empties the newest FakePlatform's log at once (LogStore::clear() itself is deferred to the next turn).
void clearLogNow();
/// The messages of the newest FakePlatform's log, oldest first.
QStringList logMessages();
