// SPDX-License-Identifier: GPL-3.0-or-later
//
// The whole of Orvalin as a user meets it: the built orvalin binary runs in the test desktop (X server,
// window manager, tray, session bus, keyring) against the local Atlassian service. The test copies a Jira
// link with xclip, focuses its own text window and presses the hotkey with xdotool; the window must receive
// the titled link and the clipboard must hold the user's copy again afterwards.
#include "tests/support/AtlassianService.h"
#include "tests/support/EndToEnd.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <csignal>
#include <memory>

namespace {
const QString kEmail = QStringLiteral("dev@example.org");
const QString kToken = QStringLiteral("e2e-jira-token");
const QString kCloudId = QStringLiteral("0f0e2e00-cafe-4a11-b0b0-e2e0e2e0e2e0");
const QString kLink = QStringLiteral("https://acme.atlassian.net/browse/ABC-123");

QString artifactsDir()
{
    const QString dir = qEnvironmentVariable("ORVALIN_ARTIFACTS", QStringLiteral(ORVALIN_ARTIFACTS_DIR));
    QDir().mkpath(dir);
    return dir;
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

class TestEndToEndPaste final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void hotkeyPastesTheTitledLink_data();
    void hotkeyPastesTheTitledLink();
    void ownerStalledOnceIsReadOnTheNextPress();
    void recentLinkPastedAgainFromTheTrayMenu();
    void nothingIsTypedBehindALockedScreen();

private:
    bool numLockIsOn();
    void setNumLock(bool on);

    QTemporaryDir m_home;
    std::unique_ptr<AtlassianService> m_service;
    QProcess m_orvalin;
    std::unique_ptr<QTextEdit> m_editor;
    LockerStandIn m_locker;
};

void TestEndToEndPaste::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(ORVALIN_BINARY)), ORVALIN_BINARY);

    m_service = std::make_unique<AtlassianService>();
    m_service->setTenantCloudId(kCloudId);
    m_service->setCredentials(kEmail, kToken);
    m_service->setIssue(QStringLiteral("ABC-123"), QStringLiteral("Fix login crash"), QStringLiteral("Bug"),
                        QStringLiteral("Open"));

    // The settings a user would have after setting Orvalin up, with the gateway on the local service and the
    // alternate hotkey Ctrl+Alt+Super+B.
    QCOMPARE(EndToEnd::writeSettings(m_home.path(), kEmail, kCloudId, m_service->gatewayURL(),
                                     {{QStringLiteral("hotkey2KeyCode"), 11},
                                      {QStringLiteral("hotkey2Modifiers"), 0x1900},
                                      // The press's own fetch is what is followed here; fetching on copy has
                                      // its own test (tst_e2e_copy).
                                      {QStringLiteral("fetchOnCopy"), false}}),
             QSettings::NoError);
    // The token goes where Orvalin looks for it: the session's keyring.
    QVERIFY(EndToEnd::storeToken(kToken));

    QVERIFY(EndToEnd::makeRuntimeDirectory(m_home.path()));
    QProcessEnvironment environment = EndToEnd::x11Environment(m_home.path());
    // Every diagnostic at its chattiest, the way a user captures a log for a bug report: the token hunt below
    // reads all of it.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orvalin.*.debug=true"));
    environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    m_orvalin.setProcessEnvironment(environment);
    m_orvalin.start(QStringLiteral(ORVALIN_BINARY), {});
    QVERIFY(m_orvalin.waitForStarted(10000));

    // Ready once its tray icon is docked in the panel: the launch sequence has registered the hotkeys by then.
    QTRY_VERIFY_WITH_TIMEOUT(EndToEnd::trayIconShown(), 20000);

    m_editor = std::make_unique<QTextEdit>();
    m_editor->setObjectName(QStringLiteral("targetTextEdit"));
    m_editor->setWindowTitle(QStringLiteral("Orvalin end-to-end target"));
    m_editor->resize(480, 200);
    m_editor->move(80, 120);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
}

void TestEndToEndPaste::cleanupTestCase()
{
    setNumLock(false);
    EndToEnd::run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                             artifactsDir() + QStringLiteral("/e2e-paste-desktop.png")});
    if (m_orvalin.state() != QProcess::NotRunning) {
        m_orvalin.terminate();
        QVERIFY(m_orvalin.waitForFinished(10000));
        QCOMPARE(m_orvalin.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_orvalin.exitCode(), 0);
    }
    // Standard error holds Orvalin's own diagnostics and nothing else, and no secret at any level: neither the
    // token nor the Authorization value made from it.
    const QString errors = QString::fromUtf8(m_orvalin.readAllStandardError());
    const QByteArray basic = (kEmail + QLatin1Char(':') + kToken).toUtf8().toBase64();
    QVERIFY2(!errors.contains(kToken), qPrintable(errors));
    QVERIFY2(!errors.contains(QString::fromLatin1(basic)), qPrintable(errors));
    QVERIFY2(!errors.contains(QStringLiteral("Authorization"), Qt::CaseInsensitive), qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("orvalin.http: http: GET ")), qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("orvalin.enrich: enrich: paste succeeded")), qPrintable(errors));
    static const QRegularExpression ownLine(QStringLiteral("^orvalin\\.[a-z]+: "));
    for (const QString& line : errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(ownLine.match(line).hasMatch(), qPrintable(QStringLiteral("orvalin wrote to stderr:\n") + errors));
    EndToEnd::forgetToken();
}

void TestEndToEndPaste::init()
{
    m_editor->clear();
    m_editor->activateWindow();
    m_editor->raise();
    m_editor->setFocus();
    QTRY_VERIFY(m_editor->isActiveWindow() && m_editor->hasFocus());
    m_service->clearRequests();
}

// Xvfb has no keyboard lights to ask, so the lock is read the way a user notices it: the keypad's 1 key types
// "1" only while Num Lock is on (otherwise it is End).
bool TestEndToEndPaste::numLockIsOn()
{
    m_editor->clear();
    EndToEnd::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("KP_End")});
    QTest::qWait(300);
    const bool on = m_editor->toPlainText() == QStringLiteral("1");
    m_editor->clear();
    return on;
}

void TestEndToEndPaste::setNumLock(bool on)
{
    if (numLockIsOn() != on)
        EndToEnd::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Num_Lock")});
    QCOMPARE(numLockIsOn(), on);
}

void TestEndToEndPaste::hotkeyPastesTheTitledLink_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("numLock");
    // How long the modifiers stay down after V went up, as a person holds them; 0: all keys go up at once.
    QTest::addColumn<QString>("holdSeconds");
    QTest::newRow("primary hotkey") << QStringLiteral("ctrl+alt+super+v") << false << QString();
    QTest::newRow("alternate hotkey") << QStringLiteral("ctrl+alt+super+b") << false << QString();
    QTest::newRow("primary hotkey with Num Lock on") << QStringLiteral("ctrl+alt+super+v") << true << QString();
    // The paste goes out as a plain Ctrl+V either way: the editor would take Ctrl+Alt+Super+V for no paste.
    QTest::newRow("modifiers let go just after V")
        << QStringLiteral("ctrl+alt+super+v") << false << QStringLiteral("0.02");
    QTest::newRow("modifiers held past the pause")
        << QStringLiteral("ctrl+alt+super+v") << false << QStringLiteral("0.4");
}

void TestEndToEndPaste::hotkeyPastesTheTitledLink()
{
    QFETCH(QString, keys);
    QFETCH(bool, numLock);
    QFETCH(QString, holdSeconds);
    setNumLock(numLock);
    EndToEnd::copyWithXclip(kLink);
    QTRY_COMPARE(EndToEnd::clipboardText(), kLink);

    if (holdSeconds.isEmpty()) {
        EndToEnd::run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    } else {
        const QString modifiers = keys.section(QLatin1Char('+'), 0, -2);
        EndToEnd::run(QStringLiteral("xdotool"),
                      {QStringLiteral("keydown"), keys, QStringLiteral("keyup"), keys.section(QLatin1Char('+'), -1),
                       QStringLiteral("sleep"), holdSeconds, QStringLiteral("keyup"), modifiers});
    }

    // The press reached Orvalin, which fetched the issue...
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")).size(), 1,
                              15000);
    // ...and typed the paste into the focused window.
    QTRY_COMPARE_WITH_TIMEOUT(m_editor->toPlainText(), QStringLiteral("ABC-123 - BUG - Fix login crash"), 15000);
    // A rich link: the text is an anchor to the issue.
    QVERIFY2(m_editor->toHtml().contains(QStringLiteral("href=\"https://acme.atlassian.net/browse/ABC-123\"")),
             qPrintable(m_editor->toHtml()));
    // Half a second after the paste the user's own copy is back.
    QTRY_COMPARE_WITH_TIMEOUT(EndToEnd::clipboardText(), kLink, 10000);

    const QString shot = artifactsDir() + QStringLiteral("/e2e-paste-") +
                         QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')) +
                         QStringLiteral(".png");
    EndToEnd::run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    QVERIFY(QFile::exists(shot));
}

void TestEndToEndPaste::ownerStalledOnceIsReadOnTheNextPress()
{
    // The program that copied the link stops answering for a while (stopped), then goes on.
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-i")});
    QVERIFY(xclip.waitForStarted(5000));
    // Another address of the same issue, so that the copy is told apart from the one Orvalin put back before.
    const QString link = kLink + QStringLiteral("?from=stalled");
    xclip.write(link.toUtf8());
    xclip.closeWriteChannel();
    QTRY_COMPARE(EndToEnd::clipboardText(), link);
    ::kill(pid_t(xclip.processId()), SIGSTOP);

    EndToEnd::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+v")});
    // That press waits for the stalled owner once (the selection timeout, 5 s) and gives up.
    QTest::qWait(6500);
    QCOMPARE(m_editor->toPlainText(), QString());

    ::kill(pid_t(xclip.processId()), SIGCONT);
    EndToEnd::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+v")});
    QTRY_COMPARE_WITH_TIMEOUT(m_editor->toPlainText(), QStringLiteral("ABC-123 - BUG - Fix login crash"), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(EndToEnd::clipboardText(), link, 10000);
    xclip.kill();
    xclip.waitForFinished(5000);
}

void TestEndToEndPaste::recentLinkPastedAgainFromTheTrayMenu()
{
    // A link pasted with the real hotkey...
    EndToEnd::copyWithXclip(kLink);
    QTRY_COMPARE(EndToEnd::clipboardText(), kLink);
    EndToEnd::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+v")});
    QTRY_COMPARE_WITH_TIMEOUT(m_editor->toPlainText(), QStringLiteral("ABC-123 - BUG - Fix login crash"), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(EndToEnd::clipboardText(), kLink, 10000);

    // ...then, with something else copied, chosen again from the tray menu's Recent submenu.
    m_editor->clear();
    const QString other = QStringLiteral("something else entirely");
    EndToEnd::copyWithXclip(other);
    QTRY_COMPARE(EndToEnd::clipboardText(), other);
    m_service->clearRequests();
    const QStringList trayWindows =
        EndToEnd::run(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("orvalin")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!trayWindows.isEmpty());
    EndToEnd::run(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("--window"), trayWindows.last(), QStringLiteral("4"),
                   QStringLiteral("4"), QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(500);
    // Enrich & Paste, Enrich Clipboard Only, Recent; into the submenu, its first (newest) link.
    for (const char* key : {"Down", "Down", "Down", "Right"}) {
        EndToEnd::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(key)});
        QTest::qWait(150);
    }
    EndToEnd::run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                             artifactsDir() + QStringLiteral("/e2e-paste-recent-menu.png")});
    EndToEnd::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});

    QTRY_COMPARE_WITH_TIMEOUT(m_editor->toPlainText(), QStringLiteral("ABC-123 - BUG - Fix login crash"), 15000);
    QVERIFY2(m_editor->toHtml().contains(QStringLiteral("href=\"https://acme.atlassian.net/browse/ABC-123\"")),
             qPrintable(m_editor->toHtml()));
    // No fetch, and the user's copy is back as after any paste.
    QTRY_COMPARE_WITH_TIMEOUT(EndToEnd::clipboardText(), other, 10000);
    QVERIFY(m_service->requestsTo(QStringLiteral("/ex/jira/*")).isEmpty());
}

// With the screen locked, a press (here from a script, as a locker lets no key through) types nothing into the
// window behind the lock: the titled link stays on the clipboard for the user to paste, and the user's copy is
// not put back over it.
void TestEndToEndPaste::nothingIsTypedBehindALockedScreen()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.registerObject(QStringLiteral("/org/gnome/ScreenSaver"), &m_locker, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.gnome.ScreenSaver")));
    m_locker.locked = true;
    EndToEnd::copyWithXclip(kLink);
    QTRY_COMPARE(EndToEnd::clipboardText(), kLink);

    QProcess trigger;
    trigger.setProcessEnvironment(m_orvalin.processEnvironment());
    trigger.start(QStringLiteral(ORVALIN_BINARY), {QStringLiteral("--enrich-paste")});
    QVERIFY(trigger.waitForFinished(10000));
    QCOMPARE(trigger.exitCode(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")).size(), 1,
                              15000);
    QTRY_VERIFY_WITH_TIMEOUT(EndToEnd::clipboardText().startsWith(QStringLiteral("ABC-123 - BUG - Fix login crash")),
                             15000);
    const QString titled = EndToEnd::clipboardText();
    // Past the moment the restore would have come.
    QTest::qWait(1500);
    QCOMPARE(EndToEnd::clipboardText(), titled);
    QCOMPARE(m_editor->toPlainText(), QString());
    bus.unregisterService(QStringLiteral("org.gnome.ScreenSaver"));
    bus.unregisterObject(QStringLiteral("/org/gnome/ScreenSaver"));
}

QTEST_MAIN(TestEndToEndPaste)
#include "tst_e2e_paste.moc"
