// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ClipboardKeeper.h"

#include "platform/linux/FlavourMimeData.h"

#include "platform/wayland/DataControlPasteboard.h"
#include "platform/wayland/WaylandConnection.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace {
constexpr const char* kArgument = "--keep-clipboard";
constexpr char kReady[] = "ready\n";

bool sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

QByteArray readToEnd(int fd)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

// Waits for the keeper's "ready" line until the deadline.
bool awaitReady(int fd, int withinMs)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray got;
    while (!got.contains('\n')) {
        const int left = withinMs - int(timer.elapsed());
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[16];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        got.append(buffer, n);
    }
    return got.startsWith(kReady);
}
} // namespace

bool ClipboardKeeper::isRequested(int argc, char** argv)
{
    return argc == 2 && std::strcmp(argv[1], kArgument) == 0;
}

int ClipboardKeeper::run(int argc, char** argv)
{
    // Detached from Orvalin's terminal and session; the X server's end or another copy ends the keeper.
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    const QByteArray payload = readToEnd(STDIN_FILENO);
    QList<QPair<QString, QByteArray>> flavours;
    QDataStream stream(payload);
    stream >> flavours;
    if (stream.status() != QDataStream::Ok || flavours.isEmpty())
        return 1;

    QGuiApplication app(argc, argv);
    // A Wayland compositor with the data-control protocol keeps the selection of a client without windows.
    if (auto connection = WaylandConnection::open()) {
        if (auto pasteboard = DataControlPasteboard::create(connection)) {
            pasteboard->clearContents();
            pasteboard->writeItems({PasteboardItem{flavours}});
            if (pasteboard->confirmWrite())
                return 1;
            [[maybe_unused]] const ssize_t said = ::send(STDIN_FILENO, kReady, sizeof kReady - 1, MSG_NOSIGNAL);
            ::close(STDIN_FILENO);
            QObject::connect(pasteboard.get(), &DataControlPasteboard::changedElsewhere, &app, &QCoreApplication::quit);
            QObject::connect(connection.get(), &WaylandConnection::broken, &app, &QCoreApplication::quit);
            return app.exec();
        }
    }
    auto* mime = new FlavourMimeData(flavours);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(mime, QClipboard::Clipboard);
    if (!clipboard->ownsClipboard())
        return 1;
    [[maybe_unused]] const ssize_t said = ::send(STDIN_FILENO, kReady, sizeof kReady - 1, MSG_NOSIGNAL);
    ::close(STDIN_FILENO);
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    return app.exec();
}

bool ClipboardKeeper::start(const QList<QPair<QString, QByteArray>>& flavours, int readyWithinMs)
{
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    if (program.isEmpty())
        return false;
    int channel[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: the terminal's hang-up and Ctrl+C that end Orvalin do not reach the keeper.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    QByteArray name = program;
    QByteArray argument(kArgument);
    char* const arguments[] = {name.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(channel[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        return false;
    }

    QByteArray payload;
    {
        QDataStream stream(&payload, QIODevice::WriteOnly);
        stream << flavours;
    }
    bool ready = sendAll(channel[0], payload);
    ::shutdown(channel[0], SHUT_WR);
    ready = ready && awaitReady(channel[0], readyWithinMs);
    ::close(channel[0]);
    return ready;
}
