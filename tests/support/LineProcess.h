// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>

// A helper program the test talks to: commands go to its standard input, which stays open, and the lines it
// prints are collected as the event loop runs. Stopped when the object goes.
class LineProcess final : public QObject {
public:
    LineProcess(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~LineProcess() override;

    void send(const QByteArray& line);
    const QStringList& lines() const { return m_lines; }
    /// The lines that begin with prefix, in order.
    QStringList linesStartingWith(const QString& prefix) const;
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
};
