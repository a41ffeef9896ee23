// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/InstanceBus.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

// Keeps Orvalin to one process per user session: two processes would grab the same hotkeys and fight over
// the clipboard. The first process owns Orvalin's name on the session bus; a later launch finds the name
// taken, hands its request to the owner (a bare launch asks for the Preferences window) and exits.
// Without a session bus there is nobody to hand a request to: a lock file in a folder of the user's alone (the
// runtime directory, else ~/.cache/Orvalin) then only keeps a second process from starting.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Role {
        /// This process is the one Orvalin of the session.
        Primary,
        /// Another Orvalin runs and accepted the request; this process should exit.
        HandedOver,
        /// Another Orvalin runs but could not be reached; error() says why.
        Unreachable,
    };

    /// The lock file, used only without a session bus, lives in lockDirectory (by default the user's runtime
    /// directory) under lockName. A folder that is missing is made with mode 0700; one that another user owns or
    /// may enter holds no lock, and the process then runs without one.
    explicit SingleInstance(InstanceBus& bus, QString lockDirectory = defaultDirectory(),
                            QString lockName = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultDirectory();
    static QString defaultName();

    /// Before any display is opened: hands request to the Orvalin already running, if there is one. Nothing
    /// when none runs or the bus cannot tell, so that the caller goes on to start Orvalin.
    static std::optional<Role> handToRunning(InstanceBus& probe, RemoteRequest request, QString* error);

    /// Becomes the primary instance, or hands request to the one that already is.
    Role claim(RemoteRequest request);
    /// Why the last claim() did not reach the running Orvalin, or how this one runs without a bus.
    QString error() const { return m_error; }
    /// Whether other programs can reach this process by its bus name.
    bool reachable() const { return m_reachable; }

Q_SIGNALS:
    /// Another program asked the primary instance to do something.
    void requested(RemoteRequest request);

private:
    Role claimWithoutBus();

    InstanceBus& m_bus;
    QString m_directory;
    QString m_name;
    QString m_error;
    bool m_reachable = false;
    std::unique_ptr<QLockFile> m_lock;
};
