// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/InstanceBus.h"

#include <QDBusAbstractAdaptor>

#include <functional>

// Orvalin's own D-Bus interface, org.orvalin.Orvalin: what the tray menu offers, for key bindings and scripts.
// Each method only accepts the request and returns; the work runs afterwards on the main thread, so a caller
// is answered at once, not when the paste is done.
class DBusControlAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvalin.Orvalin")
public:
    DBusControlAdaptor(QObject* parent, std::function<void(RemoteRequest)> accept);

public Q_SLOTS:
    void EnrichAndPaste();
    void EnrichClipboardOnly();
    void ShowPreferences();
    void ShowLogs();
    void Quit();

private:
    std::function<void(RemoteRequest)> m_accept;
};
