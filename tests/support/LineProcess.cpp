// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/LineProcess.h"

LineProcess::LineProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    m_process.setProcessEnvironment(environment);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] {
        m_pending += m_process.readAllStandardOutput();
        qsizetype newline;
        while ((newline = m_pending.indexOf('\n')) >= 0) {
            m_lines.append(QString::fromUtf8(m_pending.left(newline)));
            m_pending.remove(0, newline + 1);
        }
    });
    m_process.start(program, arguments);
    m_process.waitForStarted(10000);
}

LineProcess::~LineProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
}

void LineProcess::send(const QByteArray& line)
{
    m_process.write(line + '\n');
}

QStringList LineProcess::linesStartingWith(const QString& prefix) const
{
    QStringList found;
    for (const QString& line : m_lines) {
        if (line.startsWith(prefix))
            found.append(line);
    }
    return found;
}
