// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DesktopClients.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <memory>

DesktopClient::DesktopClient(const QString& program, const QStringList& arguments, const QByteArray& input,
                             const QStringList& environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
        const qsizetype eq = entry.indexOf(u'=');
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    m_process.setProcessEnvironment(env);
    // The clients' own chatter ("Waiting for selection requests") is not the test's output.
    m_process.setStandardErrorFile(QProcess::nullDevice());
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
    if (!input.isNull()) {
        m_process.write(input);
        m_process.closeWriteChannel();
    }
}

DesktopClient::~DesktopClient()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

std::unique_ptr<DesktopClient> DesktopClient::xclip(const QByteArray& data, const QString& target)
{
    return std::make_unique<DesktopClient>(QStringLiteral("xclip"),
                                           QStringList{QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                       QStringLiteral("clipboard"), QStringLiteral("-t"), target,
                                                       QStringLiteral("-i")},
                                           data);
}

std::unique_ptr<DesktopClient> DesktopClient::owner(const QList<QPair<QString, QByteArray>>& flavours,
                                                    int answerDelayMs)
{
    QStringList arguments{QStringLiteral("own")};
    for (const auto& [type, data] : flavours)
        arguments.append(type + u'=' + QString::fromLatin1(data.toBase64()));
    QStringList environment;
    if (answerDelayMs > 0)
        environment.append(QStringLiteral("ANSWER_DELAY_MS=") + QString::number(answerDelayMs));
    return std::make_unique<DesktopClient>(DesktopClients::testClientPath(), arguments, QByteArray(), environment);
}

std::unique_ptr<DesktopClient> DesktopClient::clipboardManager(bool saves)
{
    return std::make_unique<DesktopClient>(
        DesktopClients::testClientPath(),
        QStringList{QStringLiteral("manager"), saves ? QStringLiteral("save") : QStringLiteral("refuse")});
}

std::unique_ptr<DesktopClient> DesktopClient::target(const QString& resourceName)
{
    QStringList environment;
    if (!resourceName.isEmpty())
        environment.append(QStringLiteral("RESOURCE_NAME=") + resourceName);
    return std::make_unique<DesktopClient>(DesktopClients::testClientPath(), QStringList{QStringLiteral("target")},
                                           QByteArray(), environment);
}

QList<QByteArray> DesktopClient::payloads(const QString& tag) const
{
    QList<QByteArray> result;
    const QString prefix = tag + u' ';
    for (const QString& line : m_lines) {
        if (line.startsWith(prefix))
            result.append(QByteArray::fromBase64(line.mid(prefix.size()).toLatin1()));
    }
    return result;
}

void DesktopClient::stop()
{
    ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void DesktopClient::resume()
{
    ::kill(pid_t(m_process.processId()), SIGCONT);
}

QByteArray DesktopClients::readClipboard(const QString& target)
{
    QProcess xclip;
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-o"), QStringLiteral("-t"), target});
    // Orvalin may be the owner, and it answers from this thread's event loop: keep the loop running.
    if (!QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 15000)) {
        xclip.kill();
        xclip.waitForFinished(5000);
        return {};
    }
    return xclip.readAllStandardOutput();
}

bool DesktopClients::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 15000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString DesktopClients::testClientPath()
{
    return QStringLiteral(ORVALIN_TEST_X11CLIENT);
}
