// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QProcess>
#include <QStringList>

// Other X clients on the test desktop: clipboard owners (xclip, or the test client with several flavours),
// the focused target window, and one-shot clipboard reads as another program would do them. A client is
// killed when its object goes, also when it was stopped.
class DesktopClient final : public QObject {
    Q_OBJECT
public:
    /// Starts program; lines it prints are collected as the event loop runs.
    DesktopClient(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                  const QStringList& environment = {});
    ~DesktopClient() override;

    /// xclip owning the CLIPBOARD with one flavour; it stays in the foreground, so it can be stopped.
    static std::unique_ptr<DesktopClient> xclip(const QByteArray& data, const QString& target);
    /// The test client owning the CLIPBOARD with these flavours in this order; with answerDelayMs it waits that
    /// long before each answer and prints "request <target>" for each request.
    static std::unique_ptr<DesktopClient> owner(const QList<QPair<QString, QByteArray>>& flavours,
                                                int answerDelayMs = 0);
    /// The test client as the desktop's clipboard manager, saving what it is asked to save or refusing.
    static std::unique_ptr<DesktopClient> clipboardManager(bool saves);
    /// The test client's focused rich-text window.
    static std::unique_ptr<DesktopClient> target(const QString& resourceName = {});

    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    const QStringList& lines() const { return m_lines; }
    bool hasLine(const QString& line) const { return m_lines.contains(line); }
    /// The decoded payloads of the lines "<tag> <base64>", in order.
    QList<QByteArray> payloads(const QString& tag) const;
    void stop();
    void resume();

private:
    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
};

namespace DesktopClients {
/// What another program reads from the CLIPBOARD for one target (xclip -o); empty when nothing came.
QByteArray readClipboard(const QString& target);
/// Runs a short command (xdotool and the like) and waits for it; true when it exited with 0.
bool run(const QString& program, const QStringList& arguments);
/// The path of the test client program.
QString testClientPath();
} // namespace DesktopClients
