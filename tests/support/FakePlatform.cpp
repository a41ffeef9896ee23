// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakePlatform.h"

#include "core/LogStore.h"
#include "core/Settings.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QEventLoop>

FakePlatform::FakePlatform(const QVariantMap& storedDefaults)
{
    defaults = Platform::installFake<DefaultsStore, MemoryDefaultsStore>(storedDefaults);
    pasteboard = Platform::installFake<Pasteboard, MemoryPasteboard>();
    Settings::resetForTesting();
    clearLogNow();
}

void clearLogNow()
{
    LogStore::shared().clear();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QStringList logMessages()
{
    QStringList messages;
    for (const auto& entry : LogStore::shared().entries())
        messages.append(entry.message);
    return messages;
}
