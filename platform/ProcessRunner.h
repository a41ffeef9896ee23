// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How a child process ended.
struct ProcessResult {
    /// False when the program could not be started; launchError then says why.
    bool started = false;
    QString launchError;
    /// True when it exited on its own; exitCode is then its exit status.
    bool finished = false;
    int exitCode = -1;
    QByteArray standardError;
    /// True when it was still running at the deadline and was killed.
    bool timedOut = false;
    /// The signal that ended it, when one did (a crash, or a kill from outside); 0 otherwise.
    int signal = 0;
};

// Runs helper programs directly (arguments as a list, never through a shell).
class ProcessRunner {
public:
    ProcessRunner() = default;
    virtual ~ProcessRunner() = default;
    ProcessRunner(const ProcessRunner&) = delete;
    ProcessRunner& operator=(const ProcessRunner&) = delete;

    /// Runs program with arguments, standard error piped, standard output discarded; blocks until it ends or timeoutMs.
    virtual ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs) = 0;
};
