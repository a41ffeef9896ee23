// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakePlatform.h"

#include "core/LogStore.h"
#include "core/Settings.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QEvent>

FakePlatform::FakePlatform(const QVariantMap& storedDefaults)
{
    // The old Settings refers to the old store: drop it before the store it points at goes.
    Settings::resetForTesting();
    defaults = Platform::installFake<DefaultsStore, MemoryDefaultsStore>(storedDefaults);
    pasteboard = Platform::installFake<Pasteboard, MemoryPasteboard>();
    clearLogNow();
}

void clearLogNow()
{
    // Runs only the log's own queued work (lines handed over by other threads, then the clear), not the
    // test's other pending events.
    LogStore& store = LogStore::shared();
    store.clear();
    QCoreApplication::sendPostedEvents(&store, QEvent::MetaCall);
}

QStringList logMessages()
{
    QStringList messages;
    for (const auto& entry : LogStore::shared().entries())
        messages.append(entry.message);
    return messages;
}
