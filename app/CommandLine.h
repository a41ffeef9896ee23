// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/InstanceBus.h"

#include <QString>
#include <QStringList>

#include <optional>

class SingleInstance;

// What `orvalin` was asked to do on its command line. Read before any application object exists, so that
// --version and --help answer without a display or a session bus, and a trigger run from a key binding
// reaches the running Orvalin without opening a display at all.
namespace CommandLine {

enum class Action {
    /// No option: start Orvalin, or bring up the running one's Settings window.
    Run,
    EnrichAndPaste,
    EnrichClipboardOnly,
    ShowPreferences,
    ShowLogs,
    Quit,
    /// Started by a command that found no Orvalin running (the hidden --background): start Orvalin without a
    /// request of its own, or leave quietly when one already runs. The command then hands over its request.
    Background,
    /// --version or --help: print text and exit 0.
    Print,
    /// Unusable arguments: print text on standard error and exit 2.
    Fail,
};

struct Parsed {
    Action action = Action::Run;
    /// For Print, the text for standard output; for Fail, the message for standard error.
    QString text;

    bool operator==(const Parsed&) const = default;
};

/// Reads the arguments (the first one is the program as it was called).
Parsed parse(const QStringList& arguments);
/// The same over main()'s arguments, decoded as the system's locale does.
Parsed parse(int argc, char* argv[]);

/// What this process asks of the Orvalin already running: a bare launch brings up its Settings window.
RemoteRequest handoverRequest(Action action);
/// What this process carries out itself once it has started as the one Orvalin; nothing for a bare launch.
std::optional<RemoteRequest> startupRequest(Action action);

/// Answers --version, --help and unusable arguments; the exit status, or nothing to go on.
std::optional<int> answerAlone(const Parsed& parsed);
/// Before the application starts: hands the request to the running Orvalin over probe. With none running, a
/// request starts Orvalin detached from this process (as D-Bus activation does: its own session, no terminal,
/// none of this process's output) and hands the request to it, so that the command returns once the request is
/// accepted. The exit status, or nothing when this process is to start Orvalin (a bare launch, or no bus).
std::optional<int> handToRunning(const Parsed& parsed, InstanceBus& probe);
/// Makes this process the one Orvalin, or hands the request over; the exit status, or nothing to go on.
std::optional<int> claimOrHandOver(const Parsed& parsed, SingleInstance& instance);

} // namespace CommandLine
