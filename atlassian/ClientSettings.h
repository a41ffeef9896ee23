// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

class Settings;

// The two settings the clients need off the main thread: the gateway and the cached cloud ID. Settings
// belongs to the main thread, and copying one of its strings while the main thread assigns it would be a
// data race, so the clients read this copy instead. It is refreshed on the main thread whenever the cloud ID
// changes and whenever a client runs there; a copy that belongs to a Settings object that is gone (tests
// recreate it) is refreshed through one short hop to the main thread before it is used.
class ClientSettings final : public QObject {
public:
    struct Values {
        QString gateway;
        QString cloudId;
    };

    /// The current values; safe from any thread.
    static Values current();
    /// Records a discovered cloud ID: in this copy at once, in Settings on the main queue.
    static void storeCloudId(const QString& cloudId);
    /// Main thread only: ties the copy to the live Settings now, so no later read has to hop.
    static void attach();

private:
    ClientSettings() = default;
    static ClientSettings& instance();
    void refresh();
    Values snapshot();

    QMutex m_mutex;
    Values m_values;
    bool m_attached = false;
    QPointer<Settings> m_source; // main thread only
};
