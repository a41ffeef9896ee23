// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/fake/MemoryDefaultsStore.h"
#include "platform/fake/MemoryPasteboard.h"

#include <QVariantMap>

// Puts the memory defaults store and pasteboard in the registry and gives every test a fresh Settings
// and an empty log. Construct one in init() (or per test); it stays installed until the next one.
class FakePlatform {
public:
    explicit FakePlatform(const QVariantMap& storedDefaults = {});

    MemoryDefaultsStore* defaults = nullptr;
    MemoryPasteboard* pasteboard = nullptr;
};

/// Empties the activity log at once (LogStore::clear() itself is deferred to the next main-queue turn).
void clearLogNow();
/// The messages of the activity log, oldest first.
QStringList logMessages();
