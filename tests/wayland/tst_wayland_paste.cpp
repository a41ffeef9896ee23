// SPDX-License-Identifier: GPL-3.0-or-later
//
// Orvalin in a Wayland session, as a user of sway meets it: the built orvalin binary runs in a headless sway
// with XWayland (scripts/with-sway), its own session bus and keyring, against the local Atlassian service.
// The user copies a Jira link with wl-copy; a native Wayland window or an X window has the focus; the
// trigger arrives through a stand-in for the desktop portal's global shortcuts; the focused window must
// receive the titled link and wl-paste must give the user's own copy back afterwards.
#include "tests/support/AtlassianService.h"
#include "tests/support/DesktopClients.h"
#include "tests/support/EndToEnd.h"
#include "tests/support/LineProcess.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
const QString kEmail = QStringLiteral("dev@example.org");
const QString kToken = QStringLiteral("wayland-jira-token");
const QString kCloudId = QStringLiteral("0f0e2e00-cafe-4a11-b0b0-e2e0e2e0e2e0");
const QString kLink = QStringLiteral("https://acme.atlassian.net/browse/ABC-123");
const QString kTitled = QStringLiteral("ABC-123 - BUG - Fix login crash");
// The plain-text flavour of the rich link, what a program without rich text pastes.
const QString kTitledPlain = kTitled + QStringLiteral(" (") + kLink + QLatin1Char(')');

QString run(const QString& program, const QStringList& arguments, int timeoutMs = 10000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return QStringLiteral("<could not start ") + program + QLatin1Char('>');
    process.waitForFinished(timeoutMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a Wayland program copying text does: wl-copy serves the selection from the background.
void copyWithWlCopy(const QString& text)
{
    QProcess copy;
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    // The type is named: left to guess, wl-copy asks xdg-mime, whose answer depends on what else the machine
    // has installed (and wl-clipboard 2.1 then offers a garbled type when xdg-mime prints nothing).
    copy.start(QStringLiteral("wl-copy"), {QStringLiteral("--type"), QStringLiteral("text/plain")});
    QVERIFY(copy.waitForStarted(5000));
    copy.write(text.toUtf8());
    copy.closeWriteChannel();
    QVERIFY(copy.waitForFinished(5000));
    // What the clipboard offers is checked before anything is triggered on it.
    QTRY_VERIFY2_WITH_TIMEOUT(
        run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")})
            .split(QLatin1Char('\n'))
            .contains(QStringLiteral("text/plain")),
        qPrintable(QStringLiteral("offered: ") + run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")})),
        5000);
}

QString wlPaste(const QString& type = {})
{
    QStringList arguments{QStringLiteral("--no-newline")};
    if (!type.isEmpty())
        arguments << QStringLiteral("--type") << type;
    return run(QStringLiteral("wl-paste"), arguments);
}

// The test keyboard that scripts/with-sway plugged in: commands through its FIFO, answers in a file.
bool keyboard(const QByteArray& command)
{
    QFile answers(qEnvironmentVariable("ORVALIN_TEST_KEYBOARD_ANSWERS"));
    if (!answers.open(QIODevice::ReadOnly))
        return false;
    const qsizetype before = answers.readAll().count("\nok");
    QFile fifo(qEnvironmentVariable("ORVALIN_TEST_KEYBOARD"));
    if (!fifo.open(QIODevice::WriteOnly))
        return false;
    fifo.write(command + '\n');
    fifo.close();
    return QTest::qWaitFor(
        [&] {
            answers.seek(0);
            return answers.readAll().count("\nok") > before;
        },
        5000);
}
} // namespace

// A screen locker as GNOME's answers on the session bus; the test locks it.
class LockerStandIn final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.ScreenSaver")
public:
    bool locked = false;

public Q_SLOTS:
    bool GetActive() { return locked; }
};

class TestWaylandPaste final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void triggerPastesTheTitledLink_data();
    void triggerPastesTheTitledLink();
    void xtermUnderXWaylandPastesPrimary();
    void clipboardOnlyLeavesTheLinkForWlPaste();
    void heldModifiersDoNotReachTheWindow();
    void nothingIsTypedBehindALockedScreen();
    // sway as it comes: no global-shortcuts portal. These restart Orvalin without the stand-in.
    void xGrabFiresInAnXWindowWithoutPortal();
    void swayBindingPastesIntoANativeWindow();

private:
    std::unique_ptr<DesktopClient> startTarget(bool native, const QString& name = {});
    void startOrvalin();
    /// Restarts Orvalin with the stand-in portal gone, as on a plain sway.
    void restartWithoutPortal();
    void expectTitledLinkIn(DesktopClient& target);

    QTemporaryDir m_home;
    std::unique_ptr<AtlassianService> m_service;
    std::unique_ptr<LineProcess> m_portal;
    std::unique_ptr<LineProcess> m_orvalin;
    std::unique_ptr<DesktopClient> m_target;
};

void TestWaylandPaste::initTestCase()
{
    if (!qEnvironmentVariableIsEmpty("ORVALIN_SWAY_UNAVAILABLE"))
        QSKIP(qPrintable(QStringLiteral("no headless sway here: ") + qEnvironmentVariable("ORVALIN_SWAY_UNAVAILABLE")));
    QVERIFY2(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"), "run me through scripts/with-sway");
    QVERIFY(m_home.isValid());

    m_service = std::make_unique<AtlassianService>();
    m_service->setTenantCloudId(kCloudId);
    m_service->setCredentials(kEmail, kToken);
    m_service->setIssue(QStringLiteral("ABC-123"), QStringLiteral("Fix login crash"), QStringLiteral("Bug"),
                        QStringLiteral("Open"));
    // The press's own fetch is what is followed here, not the answer a copy fetched before it.
    QCOMPARE(EndToEnd::writeSettings(m_home.path(), kEmail, kCloudId, m_service->gatewayURL(),
                                     {{QStringLiteral("fetchOnCopy"), false}}),
             QSettings::NoError);
    // The token goes where Orvalin looks for it: the session's keyring.
    QVERIFY(EndToEnd::storeToken(kToken));

    // The desktop's portal offers global shortcuts, as KDE's does; sway's own offers none.
    m_portal =
        std::make_unique<LineProcess>(QStringLiteral(ORVALIN_TEST_PORTAL),
                                      QStringList{QStringLiteral("--offer"), QStringLiteral("global-shortcuts")});
    QTRY_VERIFY_WITH_TIMEOUT(m_portal->lines().contains(QStringLiteral("ready")), 10000);

    startOrvalin();
    // Ready once it has bound its shortcuts: the launch sequence has chosen every route by then.
    QTRY_VERIFY_WITH_TIMEOUT(!m_portal->linesStartingWith(QStringLiteral("BindShortcuts ")).isEmpty(), 20000);
    const QString bound = m_portal->linesStartingWith(QStringLiteral("BindShortcuts ")).constLast();
    QVERIFY2(bound.endsWith(QStringLiteral(" enrich-paste=CTRL+ALT+LOGO+v enrich-clipboard=")), qPrintable(bound));
}

void TestWaylandPaste::startOrvalin()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    // Orvalin picks its own platform plugin in a Wayland session.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_orvalin = std::make_unique<LineProcess>(QStringLiteral(ORVALIN_BINARY), QStringList{}, environment);
    QVERIFY(m_orvalin->process().waitForStarted(10000));
}

void TestWaylandPaste::restartWithoutPortal()
{
    if (!m_portal)
        return;
    m_orvalin->process().terminate();
    QVERIFY(m_orvalin->process().waitForFinished(10000));
    const QString errors = QString::fromUtf8(m_orvalin->process().readAllStandardError());
    QVERIFY2(
        m_orvalin->process().exitCode() == 0 && errors.trimmed().isEmpty(),
        qPrintable(QStringLiteral("orvalin exited %1; its stderr:\n").arg(m_orvalin->process().exitCode()) + errors));
    m_portal.reset();
    startOrvalin();
    // Ready once its tray icon is in swaybar: the launch sequence has registered the hotkeys by then.
    QTRY_VERIFY_WITH_TIMEOUT(
        run(QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"),
             QStringLiteral("--dest=org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
             QStringLiteral("org.freedesktop.DBus.Properties.Get"),
             QStringLiteral("string:org.kde.StatusNotifierWatcher"),
             QStringLiteral("string:RegisteredStatusNotifierItems")})
            .contains(QStringLiteral("StatusNotifierItem")),
        20000);
}

void TestWaylandPaste::expectTitledLinkIn(DesktopClient& target)
{
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")).size(), 1,
                              15000);
    QTRY_VERIFY_WITH_TIMEOUT(!target.payloads(QStringLiteral("plain")).isEmpty() &&
                                 target.payloads(QStringLiteral("plain")).constLast() == kTitled.toUtf8(),
                             15000);
    QCOMPARE(target.lines().filter(QStringLiteral("key ")), QStringList{QStringLiteral("key Ctrl+V")});
    QTRY_COMPARE_WITH_TIMEOUT(wlPaste(), kLink, 10000);
}

void TestWaylandPaste::xGrabFiresInAnXWindowWithoutPortal()
{
    restartWithoutPortal();
    m_target = startTarget(false);
    QVERIFY(m_target);
    copyWithWlCopy(kLink);
    QTRY_COMPARE(wlPaste(), kLink);
    // The real hotkey on the keyboard: XWayland hands it to Orvalin's grab while an X window has the focus.
    QVERIFY(keyboard("tap ctrl+alt+super+v"));
    expectTitledLinkIn(*m_target);
}

void TestWaylandPaste::swayBindingPastesIntoANativeWindow()
{
    restartWithoutPortal();
    m_target = startTarget(true);
    QVERIFY(m_target);
    // What the user guide tells a sway user to add to the configuration.
    const QString binding = QStringLiteral("bindsym Ctrl+Mod1+Mod4+v exec ") + QStringLiteral(ORVALIN_BINARY) +
                            QStringLiteral(" --enrich-paste");
    QVERIFY(run(QStringLiteral("swaymsg"), {binding}).contains(QStringLiteral("\"success\": true")));
    copyWithWlCopy(kLink);
    QTRY_COMPARE(wlPaste(), kLink);
    QVERIFY(keyboard("tap ctrl+alt+super+v"));
    expectTitledLinkIn(*m_target);
    run(QStringLiteral("swaymsg"), {QStringLiteral("unbindsym Ctrl+Mod1+Mod4+v")});
}

void TestWaylandPaste::cleanupTestCase()
{
    if (!m_orvalin)
        return;
    // The last run put the user's copy back, so Orvalin owns the clipboard as it quits: the copy outlives it.
    QCOMPARE(wlPaste(), kLink);
    m_orvalin->process().terminate();
    QVERIFY(m_orvalin->process().waitForFinished(10000));
    QCOMPARE(m_orvalin->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_orvalin->process().exitCode(), 0);
    const QString errors = QString::fromUtf8(m_orvalin->process().readAllStandardError());
    QVERIFY2(errors.trimmed().isEmpty(), qPrintable(QStringLiteral("orvalin wrote to stderr:\n") + errors));
    QTest::qWait(500);
    QCOMPARE(wlPaste(), kLink);
    EndToEnd::forgetToken();
}

void TestWaylandPaste::init()
{
    m_service->clearRequests();
}

void TestWaylandPaste::cleanup()
{
    m_target.reset();
}

std::unique_ptr<DesktopClient> TestWaylandPaste::startTarget(bool native, const QString& name)
{
    QStringList environment{QStringLiteral("QT_QPA_PLATFORM=") +
                            (native ? QStringLiteral("wayland") : QStringLiteral("xcb"))};
    if (!name.isEmpty())
        environment.append((native ? QStringLiteral("APP_ID=") : QStringLiteral("RESOURCE_NAME=")) + name);
    auto target = std::make_unique<DesktopClient>(DesktopClients::testClientPath(),
                                                  QStringList{QStringLiteral("target")}, QByteArray(), environment);
    // sway focuses a new window; the client says "ready" once its field has the keyboard focus.
    if (!QTest::qWaitFor([&] { return target->hasLine(QStringLiteral("ready")); }, 15000))
        return nullptr;
    return target;
}

void TestWaylandPaste::triggerPastesTheTitledLink_data()
{
    QTest::addColumn<bool>("native");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");
    QTest::newRow("native Wayland window") << true << QString() << QStringLiteral("key Ctrl+V");
    QTest::newRow("XWayland window") << false << QString() << QStringLiteral("key Ctrl+V");
    // Terminals paste with Ctrl+Shift+V: known by their app id, or their WM_CLASS under XWayland.
    QTest::newRow("native terminal") << true << QStringLiteral("foot") << QStringLiteral("key Ctrl+Shift+V");
    QTest::newRow("XWayland terminal") << false << QStringLiteral("konsole") << QStringLiteral("key Ctrl+Shift+V");
}

void TestWaylandPaste::triggerPastesTheTitledLink()
{
    QFETCH(bool, native);
    QFETCH(QString, name);
    QFETCH(QString, keys);
    m_target = startTarget(native, name);
    QVERIFY(m_target);
    const QString tree = run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
    QVERIFY2(
        tree.contains(native ? QStringLiteral("\"shell\": \"xdg_shell\"") : QStringLiteral("\"shell\": \"xwayland\"")),
        qPrintable(tree));
    copyWithWlCopy(kLink);
    QTRY_COMPARE(wlPaste(), kLink);

    QElapsedTimer clock;
    clock.start();
    m_portal->send("activate enrich-paste");

    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")).size(), 1,
                              15000);
    // Typed as the one paste shortcut, nothing more.
    QTRY_COMPARE_WITH_TIMEOUT(m_target->lines().filter(QStringLiteral("key ")), QStringList{keys}, 15000);
    qInfo("%s: activation to the paste shortcut in the window %lld ms (polled every 50 ms)", QTest::currentDataTag(),
          clock.elapsed());
    // The target is a plain text field, which pastes on Ctrl+V only; a terminal would on Ctrl+Shift+V.
    if (keys == QStringLiteral("key Ctrl+V")) {
        QTRY_VERIFY_WITH_TIMEOUT(!m_target->payloads(QStringLiteral("plain")).isEmpty() &&
                                     m_target->payloads(QStringLiteral("plain")).constLast() == kTitled.toUtf8(),
                                 15000);
        const QByteArray html = m_target->payloads(QStringLiteral("html")).constLast();
        QVERIFY2(html.contains("href=\"https://acme.atlassian.net/browse/ABC-123\""), html.constData());
    }
    // Half a second after the paste the user's own copy is back.
    QTRY_COMPARE_WITH_TIMEOUT(wlPaste(), kLink, 10000);
}

void TestWaylandPaste::xtermUnderXWaylandPastesPrimary()
{
    // A real xterm through XWayland pastes PRIMARY on Shift+Insert: the link must be there, not what was selected
    // before. Its shell saves exactly as many bytes as the link's text has, with no Enter needed.
    const QByteArray expected = kTitledPlain.toUtf8();
    const QString saved = m_home.filePath(QStringLiteral("xterm-received.txt"));
    DesktopClient xterm(
        QStringLiteral("xterm"),
        {QStringLiteral("-e"), QStringLiteral("dash"), QStringLiteral("-c"),
         QStringLiteral("stty raw -echo; dd bs=1 count=%1 2>/dev/null > \"$0\"; sleep 60").arg(expected.size()), saved},
        QByteArray(), {QStringLiteral("QT_QPA_PLATFORM=xcb")});
    QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")})
                                 .contains(QStringLiteral("\"class\": \"XTerm\"")),
                             15000);
    QTest::qWait(500);
    copyWithWlCopy(kLink);
    QTRY_COMPARE(wlPaste(), kLink);

    m_portal->send("activate enrich-paste");
    QTRY_COMPARE_WITH_TIMEOUT(QFile::exists(saved) ? [&] {
        QFile file(saved);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }()
                                                   : QByteArray(),
                              expected, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(wlPaste(), kLink, 10000);
}

void TestWaylandPaste::clipboardOnlyLeavesTheLinkForWlPaste()
{
    m_target = startTarget(true);
    QVERIFY(m_target);
    copyWithWlCopy(kLink);
    QTRY_COMPARE(wlPaste(), kLink);

    m_portal->send("activate enrich-clipboard");

    QTRY_COMPARE_WITH_TIMEOUT(wlPaste(), kTitledPlain, 15000);
    // All flavours of the rich link at once.
    const QStringList types =
        run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")}).split(QLatin1Char('\n'));
    QVERIFY2(types.contains(QStringLiteral("text/html")) && types.contains(QStringLiteral("text/rtf")) &&
                 types.contains(QStringLiteral("text/plain;charset=utf-8")),
             qPrintable(types.join(u' ')));
    QVERIFY(wlPaste(QStringLiteral("text/html"))
                .contains(QStringLiteral("href=\"https://acme.atlassian.net/browse/ABC-123\"")));
    // Nothing typed, and the link stays (no restore for a copy-only run).
    QTest::qWait(1000);
    QVERIFY(m_target->payloads(QStringLiteral("plain")).isEmpty());
    QCOMPARE(wlPaste(), kTitledPlain);
}

void TestWaylandPaste::heldModifiersDoNotReachTheWindow()
{
    m_target = startTarget(true);
    QVERIFY(m_target);
    copyWithWlCopy(kLink);
    QTRY_COMPARE(wlPaste(), kLink);

    // The user still holds the hotkey's modifiers when the trigger arrives.
    QVERIFY(keyboard("down ctrl+alt+super"));
    m_portal->send("activate enrich-paste");
    QTRY_VERIFY_WITH_TIMEOUT(!m_target->payloads(QStringLiteral("plain")).isEmpty() &&
                                 m_target->payloads(QStringLiteral("plain")).constLast() == kTitled.toUtf8(),
                             15000);
    QVERIFY(keyboard("up super+alt+ctrl"));
    QCOMPARE(m_target->lines().filter(QStringLiteral("key ")), QStringList{QStringLiteral("key Ctrl+V")});
    QTRY_COMPARE_WITH_TIMEOUT(wlPaste(), kLink, 10000);
}

// The trigger reaches Orvalin while the screen is locked: nothing goes through the virtual keyboard, and the
// titled link stays for wl-paste past the moment the restore would have come.
void TestWaylandPaste::nothingIsTypedBehindALockedScreen()
{
    LockerStandIn locker;
    locker.locked = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.registerObject(QStringLiteral("/org/gnome/ScreenSaver"), &locker, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.gnome.ScreenSaver")));
    const auto unlock = qScopeGuard([&bus] {
        bus.unregisterService(QStringLiteral("org.gnome.ScreenSaver"));
        bus.unregisterObject(QStringLiteral("/org/gnome/ScreenSaver"));
    });
    m_target = startTarget(true);
    QVERIFY(m_target);
    copyWithWlCopy(kLink);
    QTRY_COMPARE(wlPaste(), kLink);

    m_portal->send("activate enrich-paste");
    m_portal->send("deactivate enrich-paste");
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")).size(), 1,
                              15000);
    QTRY_COMPARE_WITH_TIMEOUT(wlPaste(), kTitledPlain, 15000);
    QTest::qWait(1500);
    QCOMPARE(wlPaste(), kTitledPlain);
    QCOMPARE(m_target->lines().filter(QStringLiteral("key ")), QStringList());
}

QTEST_GUILESS_MAIN(TestWaylandPaste)
#include "tst_wayland_paste.moc"
