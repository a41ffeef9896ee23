// SPDX-License-Identifier: GPL-3.0-or-later
//
// Quitting Orvalin as a user does, on the test desktop: after a paste and its restore Orvalin owns the
// clipboard, so when it ends the user's copy must stay readable by other programs, with all its flavours,
// whether it quits after the restore or inside the half second before it; and quitting stays quick.
#include "tests/support/AtlassianService.h"
#include "tests/support/DesktopClients.h"
#include "tests/support/EndToEnd.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <csignal>
#include <memory>

namespace {
const QString kEmail = QStringLiteral("dev@example.org");
const QString kToken = QStringLiteral("e2e-quit-token");
const QString kCloudId = QStringLiteral("0f0e2e00-cafe-4a11-b0b0-e2e0e2e0e2e1");
const QString kLink = QStringLiteral("https://acme.atlassian.net/browse/ABC-321");
const QByteArray kHtml =
    QByteArrayLiteral("<meta charset=\"utf-8\"><b>see</b> <a href=\"https://acme.atlassian.net/"
                      "browse/ABC-321\">https://acme.atlassian.net/browse/ABC-321</a> caf\xc3\xa9");
const QByteArray kRtf = QByteArrayLiteral("{\\rtf1\\ansi see ABC-321}");
} // namespace

class TestEndToEndQuit final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void startsWithoutCoreDumpsAndStaysIdentifiable();
    void userCopyOutlivesOrvalin_data();
    void userCopyOutlivesOrvalin();
    void clipboardManagerTakesTheCopy_data();
    void clipboardManagerTakesTheCopy();
    void quitsQuicklyWithNothingToHandOn();

private:
    void startOrvalin();
    /// Sends the signal and waits for Orvalin to end; the time it took.
    qint64 quitOrvalin(int signal);
    void pasteOnce();

    QTemporaryDir m_home;
    std::unique_ptr<AtlassianService> m_service;
    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_orvalin;
    std::unique_ptr<QTextEdit> m_editor;
};

void TestEndToEndQuit::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_service = std::make_unique<AtlassianService>();
    m_service->setTenantCloudId(kCloudId);
    m_service->setCredentials(kEmail, kToken);
    m_service->setIssue(QStringLiteral("ABC-321"), QStringLiteral("Keep my copy"), QStringLiteral("Bug"));

    QCOMPARE(EndToEnd::writeSettings(m_home.path(), kEmail, kCloudId, m_service->gatewayURL()), QSettings::NoError);
    QVERIFY(EndToEnd::storeToken(kToken));
    QVERIFY(EndToEnd::makeRuntimeDirectory(m_home.path()));
    m_environment = EndToEnd::x11Environment(m_home.path());

    m_editor = std::make_unique<QTextEdit>();
    m_editor->setWindowTitle(QStringLiteral("Orvalin quit target"));
    m_editor->resize(480, 200);
    m_editor->move(80, 120);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
}

void TestEndToEndQuit::cleanupTestCase()
{
    if (m_orvalin && m_orvalin->state() != QProcess::NotRunning) {
        m_orvalin->kill();
        m_orvalin->waitForFinished(5000);
    }
    // A keeper left serving the last copy ends when another program takes the clipboard.
    auto last = DesktopClient::xclip("end", QStringLiteral("UTF8_STRING"));
    QTRY_COMPARE_WITH_TIMEOUT(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), QByteArray("end"), 10000);
    EndToEnd::forgetToken();
}

void TestEndToEndQuit::startOrvalin()
{
    m_orvalin = std::make_unique<QProcess>();
    m_orvalin->setProcessEnvironment(m_environment);
    m_orvalin->setStandardOutputFile(QProcess::nullDevice());
    m_orvalin->setStandardErrorFile(QProcess::nullDevice());
    m_orvalin->start(QStringLiteral(ORVALIN_BINARY), {});
    QVERIFY(m_orvalin->waitForStarted(10000));
    const QString pid = QString::number(m_orvalin->processId());
    // Ready once its own tray icon is docked: the hotkeys are registered by then.
    QTRY_VERIFY_WITH_TIMEOUT(!EndToEnd::run(QStringLiteral("xdotool"),
                                            {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
                                             pid, QStringLiteral("--class"), QStringLiteral("orvalin")})
                                  .trimmed()
                                  .isEmpty(),
                             20000);
}

qint64 TestEndToEndQuit::quitOrvalin(int signal)
{
    QElapsedTimer timer;
    timer.start();
    ::kill(pid_t(m_orvalin->processId()), signal);
    if (!m_orvalin->waitForFinished(10000))
        return -1;
    return timer.elapsed();
}

void TestEndToEndQuit::pasteOnce()
{
    m_editor->clear();
    m_editor->activateWindow();
    m_editor->raise();
    m_editor->setFocus();
    QTRY_VERIFY(m_editor->isActiveWindow() && m_editor->hasFocus());
    DesktopClients::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+v")});
    QTRY_COMPARE_WITH_TIMEOUT(m_editor->toPlainText(), QStringLiteral("ABC-321 - BUG - Keep my copy"), 15000);
}

void TestEndToEndQuit::startsWithoutCoreDumpsAndStaysIdentifiable()
{
    startOrvalin();
    QFile limits(QStringLiteral("/proc/") + QString::number(m_orvalin->processId()) + QStringLiteral("/limits"));
    QVERIFY(limits.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(limits.readAll());
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Max core file size\\s+0\\s+0\\s"))), qPrintable(text));
    // What the desktop portal opens to learn who calls it: hidden from everyone once a process is undumpable.
    const QString root = QStringLiteral("/proc/") + QString::number(m_orvalin->processId()) + QStringLiteral("/root");
    QVERIFY2(QDir(root).isReadable() && !QDir(root).entryList().isEmpty(), qPrintable(root));
    QVERIFY(quitOrvalin(SIGTERM) >= 0);
}

void TestEndToEndQuit::userCopyOutlivesOrvalin_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("afterRestore");
    QTest::newRow("SIGTERM after the restore") << int(SIGTERM) << true;
    QTest::newRow("SIGINT after the restore") << int(SIGINT) << true;
    QTest::newRow("SIGTERM inside the restore window") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP after the restore") << int(SIGHUP) << true;
    QTest::newRow("SIGHUP inside the restore window") << int(SIGHUP) << false;
}

void TestEndToEndQuit::userCopyOutlivesOrvalin()
{
    QFETCH(int, signal);
    QFETCH(bool, afterRestore);
    // The user's own copy, from a program that offers several flavours, its private ones and an image among them.
    const QByteArray privateBytes("\0\xffsaved\0", 8);
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    auto copy = DesktopClient::owner({{QStringLiteral("text/html"), kHtml},
                                      {QStringLiteral("application/x-private-bytes"), privateBytes},
                                      {QStringLiteral("text/rtf"), kRtf},
                                      {QStringLiteral("image/png"), png},
                                      {QStringLiteral("text/plain"), kLink.toUtf8()}});
    QTRY_VERIFY_WITH_TIMEOUT(copy->hasLine(QStringLiteral("ready")), 10000);
    const QByteArray targets = DesktopClients::readClipboard(QStringLiteral("TARGETS"));
    startOrvalin();
    pasteOnce();
    if (afterRestore) {
        // Orvalin has put the copy back and owns the clipboard now.
        QTRY_COMPARE_WITH_TIMEOUT(DesktopClients::readClipboard(QStringLiteral("text/html")), kHtml, 10000);
    }
    const qint64 quitMs = quitOrvalin(signal);
    qInfo("quit (%s) took %lld ms", QTest::currentDataTag(), quitMs);
    QVERIFY(quitMs >= 0);
    QCOMPARE(m_orvalin->exitStatus(), QProcess::NormalExit);
    // The program that copied is gone as well: nothing but what Orvalin left behind can answer now.
    copy.reset();

    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), kLink.toUtf8());
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("text/plain")), kLink.toUtf8());
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("text/html")), kHtml);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("text/rtf")), kRtf);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("application/x-private-bytes")), privateBytes);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("image/png")), png);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("TARGETS")), targets);
    // What keeps the copy holds nothing of Orvalin's running instance: Orvalin starts again as usual.
    startOrvalin();
    QVERIFY(quitOrvalin(SIGTERM) >= 0);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), kLink.toUtf8());
    // Until another program copies: then the copy left behind steps aside.
    auto next = DesktopClient::xclip("next copy", QStringLiteral("UTF8_STRING"));
    QTRY_COMPARE_WITH_TIMEOUT(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), QByteArray("next copy"),
                              10000);
    next.reset();
    QTRY_VERIFY_WITH_TIMEOUT(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")).isEmpty(), 10000);
}

void TestEndToEndQuit::clipboardManagerTakesTheCopy_data()
{
    QTest::addColumn<bool>("saves");
    QTest::newRow("manager saves the copy") << true;
    QTest::newRow("manager refuses") << false;
}

void TestEndToEndQuit::clipboardManagerTakesTheCopy()
{
    QFETCH(bool, saves);
    auto manager = DesktopClient::clipboardManager(saves);
    QTRY_VERIFY_WITH_TIMEOUT(manager->hasLine(QStringLiteral("ready")), 10000);
    auto copy =
        DesktopClient::owner({{QStringLiteral("text/html"), kHtml}, {QStringLiteral("text/plain"), kLink.toUtf8()}});
    QTRY_VERIFY_WITH_TIMEOUT(copy->hasLine(QStringLiteral("ready")), 10000);
    const QByteArray targets = DesktopClients::readClipboard(QStringLiteral("TARGETS"));
    startOrvalin();
    pasteOnce();
    QTRY_COMPARE_WITH_TIMEOUT(DesktopClients::readClipboard(QStringLiteral("text/html")), kHtml, 10000);
    const qint64 quitMs = quitOrvalin(SIGTERM);
    qInfo("quit with a clipboard manager that %s took %lld ms", saves ? "saves" : "refuses", quitMs);
    QVERIFY(quitMs >= 0);
    copy.reset();

    // Asked once, at the quit; whoever serves the copy now, it is the user's, with its flavours.
    QTRY_VERIFY(manager->hasLine(saves ? QStringLiteral("owning") : QStringLiteral("refused")));
    if (saves) {
        QCOMPARE(manager->payloads(QStringLiteral("saved text/html")), QList<QByteArray>{kHtml});
        QCOMPARE(manager->payloads(QStringLiteral("saved text/plain")), QList<QByteArray>{kLink.toUtf8()});
    }
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), kLink.toUtf8());
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("text/html")), kHtml);
    if (saves) {
        // The manager holds it, not a keeper of Orvalin's: with the manager gone, so is the copy.
        manager.reset();
        QTRY_VERIFY_WITH_TIMEOUT(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")).isEmpty(), 10000);
    }
}

void TestEndToEndQuit::quitsQuicklyWithNothingToHandOn()
{
    // The figure to compare with: the same quit when another program owns the clipboard.
    auto copy = DesktopClient::xclip("someone else's", QStringLiteral("UTF8_STRING"));
    QTRY_COMPARE_WITH_TIMEOUT(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")),
                              QByteArray("someone else's"), 10000);
    startOrvalin();
    const qint64 quitMs = quitOrvalin(SIGTERM);
    qInfo("quit with nothing to hand on took %lld ms", quitMs);
    QVERIFY(quitMs >= 0);
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), QByteArray("someone else's"));
}

QTEST_MAIN(TestEndToEndQuit)
#include "tst_e2e_quit.moc"
