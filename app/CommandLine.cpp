// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/SingleInstance.h"
#include "core/AppInfo.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct Request {
    const char* name;
    const char* description;
    CommandLine::Action action;
};

// The requests a running Orvalin carries out, in the order --help lists them.
constexpr std::array requests{
    Request{"enrich-paste", "Enrich the copied link and paste it into the focused window (what the hotkey does).",
            CommandLine::Action::EnrichAndPaste},
    Request{"enrich-clipboard", "Enrich the copied link and leave it on the clipboard, without pasting.",
            CommandLine::Action::EnrichClipboardOnly},
    Request{"preferences", "Open the Settings window (the tray menu's Preferences).",
            CommandLine::Action::ShowPreferences},
    Request{"logs", "Open the Orvalin Logs window.", CommandLine::Action::ShowLogs},
    Request{"quit", "Quit the running Orvalin.", CommandLine::Action::Quit},
};

QString usageText(const QString& program)
{
    return QStringLiteral("Usage: %1 [option]\n\n"
                          "Turns a copied Jira issue link, Confluence page link or record id into a titled link.\n"
                          "Without an option, starts Orvalin in the system tray, or brings up the Settings\n"
                          "window of the Orvalin already running.\n"
                          "With an option, hands the request to the running Orvalin and returns once it has\n"
                          "accepted it; when none runs, starts one in the background first (--quit never\n"
                          "starts it). Exits 1 when the request was not accepted; it is then cancelled.\n"
                          "Any program can make the same requests over D-Bus: name org.orvalin.Orvalin,\n"
                          "object /org/orvalin/Orvalin.\n")
        .arg(program);
}
} // namespace

CommandLine::Parsed CommandLine::parse(const QStringList& arguments)
{
    const QString program =
        arguments.isEmpty() ? QStringLiteral("orvalin") : QFileInfo(arguments.constFirst()).fileName();

    QCommandLineParser parser;
    // Qt's own single-dash options, such as the "-session <id>" a session manager restarts programs with.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // They are left in place for the application object, which reads them itself.
    for (const char* qtOption : {"session", "platform", "display", "style", "stylesheet", "name", "title"}) {
        QCommandLineOption passed(QString::fromLatin1(qtOption), QString(), QStringLiteral("value"));
        passed.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(passed);
    }
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const Request& request : requests) {
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(request.name), QString::fromLatin1(request.description)));
    }
    QCommandLineOption background(QStringLiteral("background"), QString());
    background.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(background);

    const QString hint = QStringLiteral("\nTry '%1 --help' for the options.\n").arg(program);
    if (!parser.parse(arguments))
        return {Action::Fail, program + QStringLiteral(": ") + parser.errorText() + hint};
    if (!parser.positionalArguments().isEmpty()) {
        return {Action::Fail, program + QStringLiteral(": unexpected argument '") +
                                  parser.positionalArguments().constFirst() + QLatin1Char('\'') + hint};
    }

    if (parser.isSet(help)) {
        // QCommandLineParser's own help names the program by the application object, which does not exist
        // yet: the usage line is written here, the option list comes from the parser.
        const QString generated = parser.helpText();
        const qsizetype options = generated.indexOf(QStringLiteral("Options:"));
        return {Action::Print,
                usageText(program) + QLatin1Char('\n') + (options >= 0 ? generated.mid(options) : generated)};
    }
    if (parser.isSet(version))
        return {Action::Print, AppInfo::displayName + QLatin1Char(' ') + AppInfo::version + QLatin1Char('\n')};

    QList<Action> chosen;
    QStringList names;
    for (const Request& request : requests) {
        if (parser.isSet(QString::fromLatin1(request.name))) {
            chosen.append(request.action);
            names.append(QStringLiteral("--") + QString::fromLatin1(request.name));
        }
    }
    if (parser.isSet(background)) {
        if (!chosen.isEmpty())
            return {Action::Fail, program + QStringLiteral(": --background takes no request") + hint};
        return {Action::Background, {}};
    }
    if (chosen.size() > 1) {
        return {Action::Fail, program + QStringLiteral(": choose one of ") + names.join(QStringLiteral(", ")) +
                                  QStringLiteral(", not several") + hint};
    }
    return {chosen.isEmpty() ? Action::Run : chosen.constFirst(), {}};
}

CommandLine::Parsed CommandLine::parse(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return parse(arguments);
}

RemoteRequest CommandLine::handoverRequest(Action action)
{
    return startupRequest(action).value_or(RemoteRequest::ShowPreferences);
}

std::optional<RemoteRequest> CommandLine::startupRequest(Action action)
{
    switch (action) {
    case Action::EnrichAndPaste:
        return RemoteRequest::EnrichAndPaste;
    case Action::EnrichClipboardOnly:
        return RemoteRequest::EnrichClipboardOnly;
    case Action::ShowPreferences:
        return RemoteRequest::ShowPreferences;
    case Action::ShowLogs:
        return RemoteRequest::ShowLogs;
    case Action::Quit:
        return RemoteRequest::Quit;
    case Action::Run:
    case Action::Background:
    case Action::Print:
    case Action::Fail:
        break;
    }
    return std::nullopt;
}

std::optional<int> CommandLine::answerAlone(const Parsed& parsed)
{
    switch (parsed.action) {
    case Action::Print:
        std::fputs(parsed.text.toLocal8Bit().constData(), stdout);
        return 0;
    case Action::Fail:
        std::fputs(parsed.text.toLocal8Bit().constData(), stderr);
        return 2;
    default:
        return std::nullopt;
    }
}

namespace {
void printTo(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// How long a command waits for the Orvalin it started to take its name; the name is taken early in start-up,
// before anything that waits on the desktop.
constexpr std::chrono::seconds kStartTimeout{15};

struct Started {
    pid_t pid = -1;
    /// Readable once the process has ended.
    int endedFd = -1;
};

// Starts this program again as D-Bus activation starts a service: in a session of its own, in the root
// folder, with standard input and output on /dev/null and no other descriptor of this process, so that
// nothing waits for it: not the terminal, not a script reading this command's output, not a test's pipe.
std::optional<Started> startDetached(QString* error)
{
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const QByteArray option = QByteArrayLiteral("--background");
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(option.constData()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.constData(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        *error = QString::fromLocal8Bit(std::strerror(failed));
        return std::nullopt;
    }
    // WORKAROUND: glibc 2.36's <sys/pidfd.h> declares pidfd_open() without C linkage, so a C++ program cannot
    // link it; the system call is made directly.
    return Started{pid, static_cast<int>(syscall(SYS_pidfd_open, pid, 0))};
}

int startAndHandOver(RemoteRequest request, InstanceBus& probe)
{
    QString error;
    const auto started = startDetached(&error);
    if (!started) {
        printTo(stderr, QStringLiteral("Could not start Orvalin: %1\n").arg(error));
        return 1;
    }
    const bool up = probe.waitForOwner(kStartTimeout, started->endedFd);
    int status = 0;
    const bool ended = waitpid(started->pid, &status, WNOHANG) == started->pid;
    if (started->endedFd >= 0)
        close(started->endedFd);
    if (!up) {
        if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            printTo(stderr, QStringLiteral("Orvalin started and ended again before it took the request.\n"));
        } else if (ended) {
            printTo(stderr, QStringLiteral("Orvalin could not start (%1); run orvalin on its own to see why.\n")
                                .arg(WIFEXITED(status) ? QStringLiteral("exit status %1").arg(WEXITSTATUS(status))
                                                       : QStringLiteral("signal %1").arg(WTERMSIG(status))));
        } else {
            printTo(stderr, QStringLiteral("Orvalin was started but did not come up within %1 seconds.\n")
                                .arg(kStartTimeout.count()));
        }
        return 1;
    }
    if (const auto failure = probe.send(request)) {
        printTo(stderr, QStringLiteral("Orvalin was started but did not accept the request: %1\n").arg(*failure));
        return 1;
    }
    return 0;
}

int reportHandover(CommandLine::Action action, SingleInstance::Role role, const QString& error)
{
    if (role == SingleInstance::Role::HandedOver) {
        // A bare second launch says what became of it; a request from a key binding or a script is silent.
        if (action == CommandLine::Action::Run)
            std::fputs("Orvalin is already running; its Settings window has been brought up.\n", stdout);
        return 0;
    }
    printTo(stderr, QStringLiteral("Orvalin is already running but does not answer: %1\n").arg(error));
    return 1;
}
} // namespace

std::optional<int> CommandLine::handToRunning(const Parsed& parsed, InstanceBus& probe)
{
    if (parsed.action == Action::Background) {
        // Started for a command, which hands its request to whichever Orvalin took the name.
        return probe.ownerExists() == true ? std::optional(0) : std::nullopt;
    }
    QString error;
    if (const auto role = SingleInstance::handToRunning(probe, handoverRequest(parsed.action), &error))
        return reportHandover(parsed.action, *role, error);
    if (parsed.action == Action::Quit) {
        // Quitting never starts Orvalin.
        if (probe.ownerExists() == false) {
            std::fputs("Orvalin is not running.\n", stdout);
            return 0;
        }
        printTo(stderr, QStringLiteral("Cannot reach a running Orvalin: %1\n").arg(probe.lastError()));
        return 1;
    }
    // Without a bus nothing could take the request from a process started for it: this one starts Orvalin.
    if (parsed.action == Action::Run || probe.ownerExists() != false)
        return std::nullopt;
    return startAndHandOver(handoverRequest(parsed.action), probe);
}

std::optional<int> CommandLine::claimOrHandOver(const Parsed& parsed, SingleInstance& instance)
{
    const SingleInstance::Role role = instance.claim(handoverRequest(parsed.action));
    if (role == SingleInstance::Role::Primary) {
        // The Orvalin that was to quit has gone meanwhile; this one has nothing to do.
        if (parsed.action == Action::Quit) {
            std::fputs("Orvalin is not running.\n", stdout);
            return 0;
        }
        return std::nullopt;
    }
    // Another took the name first: the command that started this one hands its request to that one.
    if (parsed.action == Action::Background)
        return 0;
    return reportHandover(parsed.action, role, instance.error());
}
