// SPDX-License-Identifier: GPL-3.0-or-later
//
// Orvalin driven from outside, as a desktop key binding or a script drives it: the built orvalin binary in the
// test desktop (X server, window manager, tray, session bus, keyring) against the local Atlassian service.
// The command line and the D-Bus methods reach the running Orvalin, whose enrichment then shows where a user
// looks for it: the titled link pasted into a focused window, or left on the clipboard. --version and --help
// answer with neither display nor bus; a request with no Orvalin running starts one in the background and
// returns, and so does a D-Bus call through the installed service file. A command that gave up on a stopped
// Orvalin has cancelled its request.
#include "core/AppInfo.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/EndToEnd.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

#include <csignal>
#include <unistd.h>

namespace {
const QString kEmail = QStringLiteral("dev@example.org");
const QString kToken = QStringLiteral("e2e-remote-token");
const QString kCloudId = QStringLiteral("0f0e2e00-cafe-4a11-b0b0-e2e0e2e0e2e1");
const QString kLink = QStringLiteral("https://acme.atlassian.net/browse/ABC-123");
const QString kTitled = QStringLiteral("ABC-123 - BUG - Fix login crash");
const QString kIdBase = QStringLiteral("https://admin.example.com/accounts/");
const QString kRecordId = QStringLiteral("5f1a2b3c4d5e6f7a8b9c0d1e");
const QString kService = QStringLiteral("org.orvalin.Orvalin");
const QString kPath = QStringLiteral("/org/orvalin/Orvalin");

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {},
            const QByteArray& input = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return {-1, {}, QStringLiteral("<could not start ") + program + QLatin1Char('>')};
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    // The event loop keeps turning meanwhile: this process owns the window Orvalin pastes into.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("<timed out>")};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QString artifactsDir()
{
    const QString dir =
        qEnvironmentVariableIsEmpty("ORVALIN_ARTIFACTS") ? QDir::tempPath() : qEnvironmentVariable("ORVALIN_ARTIFACTS");
    QDir().mkpath(dir);
    return dir;
}

QString clipboard(const QString& target = QStringLiteral("UTF8_STRING"))
{
    return run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                         QStringLiteral("clipboard"), QStringLiteral("-t"), target})
        .out;
}

bool nameHasOwner()
{
    const Outcome reply =
        run(QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"),
             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
             QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + kService});
    return reply.out.contains(QStringLiteral("boolean true"));
}

QString visibleWindow(const QString& title)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
        .out.trimmed();
}
} // namespace

class TestEndToEndRemote final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void versionAndHelpNeedNoDisplayNorBus_data();
    void versionAndHelpNeedNoDisplayNorBus();
    void quitWithNoneRunningStartsNothing();
    void aRequestWithNoneRunningStartsOrvalin();
    void triggersReachTheRunningOrvalin_data();
    void triggersReachTheRunningOrvalin();
    void aFailedCommandHasCancelledItsRequest();
    void windowsComeUpOnRequest();
    void quitEndsTheRunningOrvalin();
    void aDBusCallStartsOrvalinThroughItsServiceFile();
    void withoutASessionBusASecondOrvalinIsKeptOut();

private:
    QProcessEnvironment orvalinEnvironment() const;
    void focusEditor();
    void shoot(const QString& name);

    QTemporaryDir m_home;
    std::unique_ptr<AtlassianService> m_service;
    QProcess m_orvalin;
    /// The Orvalin a command started in the background, while it runs.
    qint64 m_detached = 0;
    std::unique_ptr<QTextEdit> m_editor;
};

QProcessEnvironment TestEndToEndRemote::orvalinEnvironment() const
{
    return EndToEnd::environment(m_home.path());
}

void TestEndToEndRemote::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(ORVALIN_BINARY)), ORVALIN_BINARY);
    QVERIFY2(!nameHasOwner(), "another Orvalin already owns its name on this session bus");

    m_service = std::make_unique<AtlassianService>();
    m_service->setTenantCloudId(kCloudId);
    m_service->setCredentials(kEmail, kToken);
    // The issue answers after a while, so that a trigger's return can be told from the paste's end.
    m_service->script(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123"), [] {
        AtlassianService::Response response = AtlassianService::Response::json(
            200, QJsonObject{
                     {QStringLiteral("fields"),
                      QJsonObject{
                          {QStringLiteral("summary"), QStringLiteral("Fix login crash")},
                          {QStringLiteral("issuetype"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Bug")}}},
                          {QStringLiteral("status"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Open")}}}}}});
        response.delayMs = 1500;
        return response;
    }());

    // Each trigger's own fetch is what is counted here, not the answer a copy fetched before it.
    QCOMPARE(
        EndToEnd::writeSettings(m_home.path(), kEmail, kCloudId, m_service->gatewayURL(),
                                {{QStringLiteral("accountBaseURL"), kIdBase}, {QStringLiteral("fetchOnCopy"), false}}),
        QSettings::NoError);
    QVERIFY(EndToEnd::storeToken(kToken));
    QVERIFY(EndToEnd::makeRuntimeDirectory(m_home.path()));

    m_editor = std::make_unique<QTextEdit>();
    m_editor->setObjectName(QStringLiteral("targetTextEdit"));
    m_editor->setWindowTitle(QStringLiteral("Orvalin remote target"));
    m_editor->resize(480, 200);
    m_editor->move(80, 120);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
}

void TestEndToEndRemote::cleanupTestCase()
{
    // Whatever this test started ends with it, the Orvalin a command started in the background too.
    if (m_detached > 0 && QFile::exists(QStringLiteral("/proc/%1").arg(m_detached))) {
        ::kill(static_cast<pid_t>(m_detached), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1").arg(m_detached)), 10000);
    }
    if (m_orvalin.state() != QProcess::NotRunning) {
        m_orvalin.terminate();
        m_orvalin.waitForFinished(10000);
    }
    EndToEnd::forgetToken();
}

void TestEndToEndRemote::focusEditor()
{
    m_editor->clear();
    m_editor->activateWindow();
    m_editor->raise();
    m_editor->setFocus();
    QTRY_VERIFY(m_editor->isActiveWindow() && m_editor->hasFocus());
}

void TestEndToEndRemote::shoot(const QString& name)
{
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                   artifactsDir() + QStringLiteral("/e2e-remote-") + name + QStringLiteral(".png")});
}

void TestEndToEndRemote::versionAndHelpNeedNoDisplayNorBus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString version = QStringLiteral("Orvalin ") + AppInfo::version + QLatin1Char('\n');
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0 << version << QString();
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("<help>") << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << QStringLiteral("<help>") << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--paste")} << 2 << QString()
                                    << QStringLiteral("orvalin: Unknown option 'paste'.\n"
                                                      "Try 'orvalin --help' for the options.\n");
    QTest::newRow("two requests") << QStringList{QStringLiteral("--enrich-paste"), QStringLiteral("--quit")} << 2
                                  << QString()
                                  << QStringLiteral("orvalin: choose one of --enrich-paste, --quit, not several\n"
                                                    "Try 'orvalin --help' for the options.\n");
    QTest::newRow("an argument") << QStringList{QStringLiteral("ABC-123")} << 2 << QString()
                                 << QStringLiteral("orvalin: unexpected argument 'ABC-123'\n"
                                                   "Try 'orvalin --help' for the options.\n");
    QTest::newRow("the background start with a request")
        << QStringList{QStringLiteral("--background"), QStringLiteral("--logs")} << 2 << QString()
        << QStringLiteral("orvalin: --background takes no request\nTry 'orvalin --help' for the options.\n");
}

void TestEndToEndRemote::versionAndHelpNeedNoDisplayNorBus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Nothing but a path: no display, no session bus, no runtime directory.
    QProcessEnvironment bare;
    bare.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    bare.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    const Outcome outcome = run(QStringLiteral(ORVALIN_BINARY), arguments, bare);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.err, err);
    if (out != QStringLiteral("<help>")) {
        QCOMPARE(outcome.out, out);
        return;
    }
    QVERIFY2(outcome.out.startsWith(QStringLiteral("Usage: orvalin [option]\n")), qPrintable(outcome.out));
    for (const char* option : {"--help", "--version", "--enrich-paste", "--enrich-clipboard", "--preferences", "--logs",
                               "--quit", "org.orvalin.Orvalin"})
        QVERIFY2(outcome.out.contains(QLatin1String(option)), option);
    // What a command starts in the background is no option for people.
    QVERIFY(!outcome.out.contains(QStringLiteral("--background")));
}

void TestEndToEndRemote::quitWithNoneRunningStartsNothing()
{
    const Outcome outcome = run(QStringLiteral(ORVALIN_BINARY), {QStringLiteral("--quit")}, orvalinEnvironment());
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.out, QStringLiteral("Orvalin is not running.\n"));
    QCOMPARE(outcome.err, QString());
    QVERIFY(!nameHasOwner());
}

void TestEndToEndRemote::aRequestWithNoneRunningStartsOrvalin()
{
    // A copied record id needs no network: the link is on the clipboard as soon as Orvalin is up.
    EndToEnd::copyWithXclip(kRecordId);
    QTRY_COMPARE(clipboard(), kRecordId);
    // The command returns once the Orvalin it started has accepted the request, and that Orvalin holds none of
    // the command's output: a shell reading it through a pipe is done as soon as the command is.
    const Outcome command = run(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("\"$0\" --enrich-clipboard 2>&1 | cat"), QStringLiteral(ORVALIN_BINARY)},
        orvalinEnvironment());
    QCOMPARE(command.err, QString());
    QCOMPARE(command.out, QString());
    QCOMPARE(command.exitCode, 0);
    QVERIFY(nameHasOwner());
    QTRY_COMPARE_WITH_TIMEOUT(clipboard(), kIdBase + kRecordId, 20000);

    // Started as D-Bus activation starts a service: a session of its own, no terminal, output to /dev/null.
    const Outcome owner =
        run(QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
             QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"), QStringLiteral("string:") + kService});
    m_detached = owner.out.trimmed().section(QLatin1Char(' '), -1).toLongLong();
    QVERIFY2(m_detached > 0, qPrintable(owner.out + owner.err));
    QCOMPARE(getsid(static_cast<pid_t>(m_detached)), static_cast<pid_t>(m_detached));
    for (const char* fd : {"0", "1", "2"}) {
        QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/").arg(m_detached) + QLatin1String(fd)),
                 QStringLiteral("/dev/null"));
    }
    QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(m_detached)), QStringLiteral("/"));

    // It makes way for the Orvalin the later cases drive, which this test starts itself to read its output.
    QCOMPARE(run(QStringLiteral(ORVALIN_BINARY), {QStringLiteral("--quit")}, orvalinEnvironment()).exitCode, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1").arg(m_detached)), 10000);
    m_detached = 0;
    QTRY_VERIFY(!nameHasOwner());
    m_orvalin.setProcessEnvironment(orvalinEnvironment());
    m_orvalin.start(QStringLiteral(ORVALIN_BINARY), {});
    QVERIFY(m_orvalin.waitForStarted(10000));
    // It is the one Orvalin now, and stays.
    QTRY_VERIFY_WITH_TIMEOUT(nameHasOwner(), 10000);
    QCOMPARE(m_orvalin.state(), QProcess::Running);
    // Ready for hotkeys once its tray icon is docked.
    QTRY_VERIFY_WITH_TIMEOUT(EndToEnd::trayIconShown(), 20000);
}

void TestEndToEndRemote::triggersReachTheRunningOrvalin_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("pastes");
    const QString orvalin = QStringLiteral(ORVALIN_BINARY);
    const QStringList dbusSend{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                               QStringLiteral("--dest=") + kService, kPath};
    QTest::newRow("orvalin --enrich-paste") << orvalin << QStringList{QStringLiteral("--enrich-paste")} << true;
    QTest::newRow("orvalin --enrich-clipboard")
        << orvalin << QStringList{QStringLiteral("--enrich-clipboard")} << false;
    QTest::newRow("D-Bus EnrichAndPaste")
        << QStringLiteral("dbus-send") << (dbusSend + QStringList{QStringLiteral("org.orvalin.Orvalin.EnrichAndPaste")})
        << true;
    QTest::newRow("D-Bus EnrichClipboardOnly")
        << QStringLiteral("dbus-send")
        << (dbusSend + QStringList{QStringLiteral("org.orvalin.Orvalin.EnrichClipboardOnly")}) << false;
}

void TestEndToEndRemote::triggersReachTheRunningOrvalin()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, pastes);
    QVERIFY(m_orvalin.state() == QProcess::Running);
    focusEditor();
    EndToEnd::copyWithXclip(kLink);
    QTRY_COMPARE(clipboard(), kLink);
    m_service->clearRequests();

    const Outcome trigger = run(program, arguments, orvalinEnvironment());
    QCOMPARE(trigger.exitCode, 0);
    QVERIFY2(trigger.err.isEmpty(), qPrintable(trigger.err));
    if (program == QStringLiteral(ORVALIN_BINARY))
        QCOMPARE(trigger.out, QString());
    // The trigger returned once the running Orvalin had accepted it, not when the link was done: the issue
    // answers only after a while, and nothing has been pasted yet.
    QCOMPARE(m_editor->toPlainText(), QString());

    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")).size(), 1,
                              15000);
    if (pastes) {
        QTRY_COMPARE_WITH_TIMEOUT(m_editor->toPlainText(), kTitled, 15000);
        QVERIFY2(m_editor->toHtml().contains(QStringLiteral("href=\"") + kLink + QLatin1Char('"')),
                 qPrintable(m_editor->toHtml()));
        // Half a second later the user's own copy is back.
        QTRY_COMPARE_WITH_TIMEOUT(clipboard(), kLink, 10000);
    } else {
        // The titled link stays on the clipboard, in each of its flavours, and nothing is typed.
        QTRY_COMPARE_WITH_TIMEOUT(clipboard(), kTitled + QStringLiteral(" (") + kLink + QLatin1Char(')'), 15000);
        QVERIFY(clipboard(QStringLiteral("text/html"))
                    .contains(QStringLiteral("<a href=\"") + kLink + QStringLiteral("\">")));
        QTest::qWait(800);
        QCOMPARE(m_editor->toPlainText(), QString());
        QCOMPARE(clipboard(), kTitled + QStringLiteral(" (") + kLink + QLatin1Char(')'));
    }
    shoot(QString::fromLatin1(QTest::currentDataTag())
              .replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("-")));
}

void TestEndToEndRemote::aFailedCommandHasCancelledItsRequest()
{
    QVERIFY(m_orvalin.state() == QProcess::Running);
    focusEditor();
    EndToEnd::copyWithXclip(kLink);
    QTRY_COMPARE(clipboard(), kLink);
    m_service->clearRequests();

    // A stopped Orvalin takes no request: the command gives up after its time and says so.
    const auto pid = static_cast<pid_t>(m_orvalin.processId());
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    const Outcome failed =
        run(QStringLiteral(ORVALIN_BINARY), {QStringLiteral("--enrich-paste")}, orvalinEnvironment());
    QCOMPARE(::kill(pid, SIGCONT), 0);
    QCOMPARE(failed.exitCode, 1);
    QVERIFY2(failed.err.startsWith(QStringLiteral("Orvalin is already running but does not answer: ")),
             qPrintable(failed.err));

    // Resumed, Orvalin reads that call first and drops it: its caller is gone. The next request, read after it,
    // is carried out; by the time its link is on the clipboard, the cancelled paste would have been fetched.
    const Outcome next =
        run(QStringLiteral(ORVALIN_BINARY), {QStringLiteral("--enrich-clipboard")}, orvalinEnvironment());
    QCOMPARE(next.exitCode, 0);
    QTRY_COMPARE_WITH_TIMEOUT(clipboard(), kTitled + QStringLiteral(" (") + kLink + QLatin1Char(')'), 15000);
    QTest::qWait(800);
    QCOMPARE(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")).size(), 1);
    QCOMPARE(m_editor->toPlainText(), QString());
}

void TestEndToEndRemote::windowsComeUpOnRequest()
{
    const Outcome preferences =
        run(QStringLiteral(ORVALIN_BINARY), {QStringLiteral("--preferences")}, orvalinEnvironment());
    QCOMPARE(preferences.exitCode, 0);
    QCOMPARE(preferences.out, QString());
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = visibleWindow(QStringLiteral("Settings"))).isEmpty(), 10000);
    // The desktop tells Orvalin's windows by the class its desktop entry names.
    const QString wmClass =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")}).out;
    QCOMPARE(wmClass.trimmed(), QStringLiteral("WM_CLASS(STRING) = \"orvalin\", \"Orvalin\""));
    QFile entry(QStringLiteral(ORVALIN_DESKTOP_ENTRY));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(
        QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n')).contains(QStringLiteral("StartupWMClass=Orvalin")));

    const Outcome logs = run(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                           QStringLiteral("--dest=") + kService, kPath,
                                                           QStringLiteral("org.orvalin.Orvalin.ShowLogs")});
    QCOMPARE(logs.exitCode, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow(QStringLiteral("Orvalin Logs")).isEmpty(), 10000);
    shoot(QStringLiteral("windows"));

    // A bare second launch brings up the running one's Preferences, also from the taskbar, and says so.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), window});
    QTRY_VERIFY(visibleWindow(QStringLiteral("Settings")).isEmpty());
    const Outcome second = run(QStringLiteral(ORVALIN_BINARY), {}, orvalinEnvironment());
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.out, QStringLiteral("Orvalin is already running; its Settings window has been brought up.\n"));
    QCOMPARE(second.err, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow(QStringLiteral("Settings")).isEmpty(), 10000);
    QCOMPARE(m_orvalin.state(), QProcess::Running);
}

void TestEndToEndRemote::quitEndsTheRunningOrvalin()
{
    const Outcome quit = run(QStringLiteral(ORVALIN_BINARY), {QStringLiteral("--quit")}, orvalinEnvironment());
    QCOMPARE(quit.exitCode, 0);
    QCOMPARE(quit.out, QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_orvalin.state(), QProcess::NotRunning, 10000);
    QCOMPARE(m_orvalin.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_orvalin.exitCode(), 0);
    const QString errors = QString::fromUtf8(m_orvalin.readAllStandardError());
    QVERIFY2(errors.trimmed().isEmpty(), qPrintable(QStringLiteral("orvalin wrote to stderr:\n") + errors));
    QTRY_VERIFY(!nameHasOwner());
}

void TestEndToEndRemote::aDBusCallStartsOrvalinThroughItsServiceFile()
{
    // The service file as installed names the bus name and the installed program.
    QFile installed(QStringLiteral(ORVALIN_SERVICE_FILE));
    QVERIFY(installed.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(installed.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("[D-BUS Service]"));
    QCOMPARE(lines.at(1), QStringLiteral("Name=org.orvalin.Orvalin"));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("Exec=/")) && lines.at(2).endsWith(QStringLiteral("/bin/orvalin")),
             qPrintable(lines.at(2)));

    // A bus of its own that knows only this service file, pointed at the built program.
    const QString services = m_home.filePath(QStringLiteral("dbus-services"));
    QVERIFY(QDir().mkpath(services));
    {
        QFile file(services + QStringLiteral("/org.orvalin.Orvalin.service"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((lines.at(0) + QLatin1Char('\n') + lines.at(1) + QStringLiteral("\nExec=") +
                    QStringLiteral(ORVALIN_BINARY) + QLatin1Char('\n'))
                       .toUtf8());
        QFile config(m_home.filePath(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig>\n  <type>session</type>\n  <listen>unix:tmpdir=/tmp</listen>\n"
                     "  <auth>EXTERNAL</auth>\n  <servicedir>" +
                     services.toUtf8() +
                     "</servicedir>\n"
                     "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                     "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
    }
    QProcess bus;
    bus.setProcessEnvironment(orvalinEnvironment());
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--config-file=") + m_home.filePath(QStringLiteral("bus.conf")),
               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY(bus.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 5000);
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    QVERIFY2(address.startsWith(QStringLiteral("unix:")), qPrintable(address));

    // A record id needs no keyring (which lives on the desktop's own bus): the call alone starts Orvalin, and
    // Orvalin then carries it out.
    EndToEnd::copyWithXclip(kRecordId);
    QTRY_COMPARE(clipboard(), kRecordId);
    const QStringList call{QStringLiteral("--bus=") + address, QStringLiteral("--print-reply"),
                           QStringLiteral("--dest=") + kService, kPath};
    const Outcome started =
        run(QStringLiteral("dbus-send"), call + QStringList{QStringLiteral("org.orvalin.Orvalin.EnrichClipboardOnly")});
    QVERIFY2(started.exitCode == 0, qPrintable(started.err));
    QTRY_COMPARE_WITH_TIMEOUT(clipboard(), kIdBase + kRecordId, 20000);

    const Outcome quit =
        run(QStringLiteral("dbus-send"), call + QStringList{QStringLiteral("org.orvalin.Orvalin.Quit")});
    QCOMPARE(quit.exitCode, 0);
    QTest::qWait(500);
    bus.terminate();
    QVERIFY(bus.waitForFinished(5000));
}

void TestEndToEndRemote::withoutASessionBusASecondOrvalinIsKeptOut()
{
    // A session bus that is not there: Orvalin still runs, and a lock file keeps a second one from starting.
    QProcessEnvironment environment = orvalinEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + m_home.filePath(QStringLiteral("no-bus")));
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(ORVALIN_BINARY), {});
    QVERIFY(first.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_home.filePath(QStringLiteral("runtime/org.orvalin.Orvalin.lock"))), 20000);

    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("--enrich-paste")}}) {
        const Outcome second = run(QStringLiteral(ORVALIN_BINARY), arguments, environment);
        QCOMPARE(second.exitCode, 1);
        QCOMPARE(second.out, QString());
        QVERIFY2(second.err.startsWith(QStringLiteral("Orvalin is already running but does not answer: there is no "
                                                      "session bus to reach it (")),
                 qPrintable(second.err));
    }
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitCode(), 0);
    const QString errors = QString::fromUtf8(first.readAllStandardError());
    QVERIFY2(errors.trimmed().isEmpty(), qPrintable(errors));
    QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("runtime/org.orvalin.Orvalin.lock"))));
}

QTEST_MAIN(TestEndToEndRemote)
#include "tst_e2e_remote.moc"
