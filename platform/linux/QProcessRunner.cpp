// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/QProcessRunner.h"

#include <QProcess>

ProcessResult QProcessRunner::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    ProcessResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(timeoutMs)) {
        result.launchError = process.errorString();
        return result;
    }
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        result.timedOut = true;
        result.standardError = process.readAllStandardError();
        return result;
    }
    // For a child ended by a signal, QProcess reports the signal's number as the exit code.
    if (process.exitStatus() == QProcess::NormalExit) {
        result.finished = true;
        result.exitCode = process.exitCode();
    } else {
        result.signal = process.exitCode();
    }
    result.standardError = process.readAllStandardError();
    return result;
}
