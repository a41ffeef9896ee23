// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// What another program may ask the running Orvalin to do.
enum class RemoteRequest {
    EnrichAndPaste,
    EnrichClipboardOnly,
    ShowPreferences,
    ShowLogs,
    Quit,
};

// The session-wide name that makes Orvalin one process per session and lets other programs reach it.
class InstanceBus {
public:
    enum class Claim {
        /// This process owns the name now; requests reach the handler given to claim().
        Owned,
        /// Another process owns the name.
        OwnedByAnother,
        /// There is no session bus (or it refused the name): nothing can be said about other processes.
        Unavailable,
    };
    using Handler = std::function<void(RemoteRequest)>;

    InstanceBus() = default;
    virtual ~InstanceBus() = default;
    InstanceBus(const InstanceBus&) = delete;
    InstanceBus& operator=(const InstanceBus&) = delete;

    /// Whether a process owns the name, without taking it and without starting one; nothing when there is no bus.
    virtual std::optional<bool> ownerExists() = 0;
    /// Publishes the requests and asks for the name; handler runs on the main thread for each request accepted.
    virtual Claim claim(Handler handler) = 0;
    /// Hands the request to the owner of the name; the failure text when the owner did not accept it.
    virtual std::optional<QString> send(RemoteRequest request) = 0;
    /// Why the last call could not use the bus, for the log.
    virtual QString lastError() const = 0;
    /// Until a process owns the name: true once one does; false after timeout, or as soon as endedFd (a pidfd
    /// of the process that is to take it, or -1) says that process has ended. Without a bus, false at once.
    virtual bool waitForOwner(std::chrono::milliseconds timeout, int endedFd)
    {
        Q_UNUSED(timeout);
        Q_UNUSED(endedFd);
        return false;
    }
};
