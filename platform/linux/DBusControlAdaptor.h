// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/InstanceBus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>

#include <functional>

// Orvalin's own D-Bus interface, org.orvalin.Orvalin: what the tray menu offers, for key bindings and scripts.
// Each method only accepts the request and returns; the work runs afterwards on the main thread, so a caller
// is answered at once, not when the paste is done. The call itself goes along, so that whoever accepts it can
// answer it later (after checking that the caller still waits) or not at all.
class DBusControlAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvalin.Orvalin")
public:
    using Accept = std::function<void(RemoteRequest, const QDBusMessage&)>;
    DBusControlAdaptor(QObject* parent, Accept accept);

public Q_SLOTS:
    void EnrichAndPaste(const QDBusMessage& message);
    void EnrichClipboardOnly(const QDBusMessage& message);
    void ShowPreferences(const QDBusMessage& message);
    void ShowLogs(const QDBusMessage& message);
    void Quit(const QDBusMessage& message);

private:
    Accept m_accept;
};
