// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/SingleInstance.h"
#include "core/AppInfo.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <array>
#include <cstdio>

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
    Request{"preferences", "Open the Preferences window.", CommandLine::Action::ShowPreferences},
    Request{"logs", "Open the log window.", CommandLine::Action::ShowLogs},
    Request{"quit", "Quit the running Orvalin.", CommandLine::Action::Quit},
};

QString usageText(const QString& program)
{
    return QStringLiteral("Usage: %1 [option]\n\n"
                          "Turns a copied Jira issue link, Confluence page link or record id into a titled link.\n"
                          "Without an option, starts Orvalin in the system tray, or brings up the Preferences\n"
                          "window of the Orvalin already running.\n"
                          "With an option, hands the request to the running Orvalin, starting it first when\n"
                          "none runs (--quit never starts it). Any program can make the same requests over\n"
                          "D-Bus: name org.orvalin.Orvalin, object /org/orvalin/Orvalin.\n")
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

int reportHandover(CommandLine::Action action, SingleInstance::Role role, const QString& error)
{
    if (role == SingleInstance::Role::HandedOver) {
        // A bare second launch says what became of it; a request from a key binding or a script is silent.
        if (action == CommandLine::Action::Run)
            std::fputs("Orvalin is already running; its Preferences window has been brought up.\n", stdout);
        return 0;
    }
    printTo(stderr, QStringLiteral("Orvalin is already running but does not answer: %1\n").arg(error));
    return 1;
}
} // namespace

std::optional<int> CommandLine::handToRunning(const Parsed& parsed, InstanceBus& probe)
{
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
    return std::nullopt;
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
    return reportHandover(parsed.action, role, instance.error());
}
