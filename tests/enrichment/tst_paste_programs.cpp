// SPDX-License-Identifier: GPL-3.0-or-later
// Pastes into the real programs people paste into, on the real X server, each checked from what the program
// itself saved: xterm and rxvt-unicode running a shell, Emacs saving its buffer, an interactive dash that must not run
// what a server's summary holds. And the clipboard owners whose copies Orvalin reads and puts back: a copy of links
// only, and a copy of ten flavours that comes back byte for byte.
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "core/LogStore.h"
#include "core/PasteFormat.h"
#include "core/Settings.h"
#include "enrichment/Clipboard.h"
#include "enrichment/ClipboardRestorer.h"
#include "enrichment/Pipeline.h"
#include "enrichment/PipelineHost.h"
#include "platform/fake/FakeNotifier.h"
#include "platform/fake/MemorySecretStore.h"
#include "platform/linux/QProcessRunner.h"
#include "platform/linux/QtClipboardPasteboard.h"
#include "platform/linux/X11KeyInjector.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/DesktopClients.h"
#include "tests/support/FakePlatform.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString site = QStringLiteral("https://acme.example.invalid");
const QString email = QStringLiteral("me@example.com");
const QString token = QStringLiteral("jira-secret");
// What a hostile or careless server may put in a summary: a command substitution and a comment.
const QString injectedSummary = QStringLiteral("Fix crash $(echo PWNED > pwned.txt) #");

class DelegateDouble final : public PipelineHost {
public:
    bool isFetching() const override { return m_fetching; }
    void setFetching(bool fetching) override { m_fetching = fetching; }
    void openPreferences() override {}
    void showAccessibilityAlert(const QString&) override {}

private:
    bool m_fetching = false;
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// What another program reads from a selection for one target; empty when nothing came.
QByteArray readSelection(const QString& selection, const QString& target)
{
    QProcess xclip;
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), selection, QStringLiteral("-o"), QStringLiteral("-t"), target});
    if (!QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 15000)) {
        xclip.kill();
        xclip.waitForFinished(5000);
        return {};
    }
    return xclip.readAllStandardOutput();
}

// The selection's TARGETS by name, in the order the owner lists them.
QStringList targetsOf(const QString& selection)
{
    QStringList targets;
    for (const QByteArray& line : readSelection(selection, QStringLiteral("TARGETS")).split('\n')) {
        if (!line.isEmpty())
            targets.append(QString::fromLatin1(line));
    }
    return targets;
}
} // namespace

class TestPastePrograms final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void terminalsGetTheirOwnPasteKeys_data();
    void terminalsGetTheirOwnPasteKeys();
    void dashRunsNothingBeforeEnter();
    void emacsYanks();
    void linkFlavoursOnly_data();
    void linkFlavoursOnly();
    void tenFlavoursComeBackByteForByte();

private:
    QString link(const QString& key) const { return site + QStringLiteral("/browse/") + key; }
    bool logHas(const QString& line) const { return logMessages().contains(line); }
    /// Starts a program and waits until its window of that class has the focus.
    std::unique_ptr<DesktopClient> focusedProgram(const QString& program, const QStringList& arguments,
                                                  const QString& windowClass);
    /// The user's copy, held by another program: one link as text.
    std::unique_ptr<DesktopClient> userCopy(const QString& text);

    std::unique_ptr<AtlassianService> m_service;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<QtClipboardPasteboard> m_pasteboard;
    std::unique_ptr<QProcessRunner> m_processes;
    std::unique_ptr<X11KeyInjector> m_keys;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<Pipeline> m_pipeline;
    DelegateDouble m_delegate;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPastePrograms::initTestCase()
{
    m_service = std::make_unique<AtlassianService>();
    for (const QString& program :
         {QStringLiteral("xterm"), QStringLiteral("urxvt"), QStringLiteral("emacs"), QStringLiteral("dash")}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            QFAIL(qPrintable(program + QStringLiteral(" is not installed (scripts/install-deps --test)")));
    }
}

void TestPastePrograms::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_service->clearScripts();
    m_service->setCredentials(email, token);
    m_service->setIssue(QStringLiteral("ABC-12"), QStringLiteral("Fix the <frobnicator> & co"), QStringLiteral("Bug"),
                        QStringLiteral("Open"));
    m_platform = std::make_unique<FakePlatform>(QVariantMap{
        {QStringLiteral("jiraBaseURL"), site},
        {QStringLiteral("jiraEmail"), email},
        {QStringLiteral("jiraCloudId"), m_service->cloudId()},
        {QStringLiteral("apiGatewayURL"), m_service->gatewayURL()},
    });
    m_pasteboard = std::make_unique<QtClipboardPasteboard>();
    m_processes = std::make_unique<QProcessRunner>();
    m_keys = std::make_unique<X11KeyInjector>();
    const Services& fakes = m_platform->services();
    m_services = std::make_unique<Services>(Services{*m_pasteboard, fakes.defaults, fakes.secrets, fakes.http,
                                                     fakes.hotkeys, *m_keys, fakes.notifier, *m_processes, fakes.urls});
    m_platform->secrets->seed(AppInfo::keychainService, AppInfo::keychainAccount, token.toUtf8());
    m_pipeline = std::make_unique<Pipeline>(*m_services, m_platform->settings(), m_platform->keyring(), m_delegate);
    clearLogNow();
}

void TestPastePrograms::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate.isFetching() && !m_pipeline->restorer().isDelivering(), 20000);
    m_pipeline.reset();
    m_services.reset();
    m_keys.reset();
    m_processes.reset();
    m_pasteboard.reset();
    m_dir.reset();
}

std::unique_ptr<DesktopClient> TestPastePrograms::focusedProgram(const QString& program, const QStringList& arguments,
                                                                 const QString& windowClass)
{
    auto client = std::make_unique<DesktopClient>(program, arguments, QByteArray(),
                                                  QStringList{QStringLiteral("NO_AT_BRIDGE=1")});
    [&] { QTRY_VERIFY_WITH_TIMEOUT(m_keys->focusedWindowClass().contains(windowClass), 30000); }();
    return client;
}

std::unique_ptr<DesktopClient> TestPastePrograms::userCopy(const QString& text)
{
    auto owner = DesktopClient::owner({{PasteboardType::string, text.toUtf8()}});
    [&] { QTRY_VERIFY_WITH_TIMEOUT(owner->hasLine(QStringLiteral("ready")), 10000); }();
    [&] { QTRY_COMPARE_WITH_TIMEOUT((*m_pasteboard).stringForType(PasteboardType::string), text, 10000); }();
    return owner;
}

void TestPastePrograms::terminalsGetTheirOwnPasteKeys_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<PasteFormat>("format");
    QTest::addColumn<QString>("keysLine");
    QTest::addColumn<bool>("primary");
    const QString xterm = QStringLiteral("enrich: pasting with Shift+Insert (xterm)");
    QTest::newRow("xterm, rich link") << QStringLiteral("xterm") << PasteFormat::richLink << xterm << true;
    QTest::newRow("xterm, plain text") << QStringLiteral("xterm") << PasteFormat::plainText << xterm << true;
    QTest::newRow("xterm, Markdown") << QStringLiteral("xterm") << PasteFormat::markdown << xterm << true;
    QTest::newRow("rxvt-unicode") << QStringLiteral("urxvt") << PasteFormat::richLink
                                  << QStringLiteral("enrich: pasting with Ctrl+Alt+V (urxvt)") << false;
}

void TestPastePrograms::terminalsGetTheirOwnPasteKeys()
{
    QFETCH(QString, program);
    QFETCH(PasteFormat, format);
    QFETCH(QString, keysLine);
    QFETCH(bool, primary);
    m_platform->settings().setPasteFormat(format);
    const QString saved = m_dir->filePath(QStringLiteral("line.txt"));
    // The shell reads one line, as the user would enter it, and saves it.
    auto terminal = focusedProgram(program,
                                   {QStringLiteral("-e"), QStringLiteral("dash"), QStringLiteral("-c"),
                                    QStringLiteral("IFS= read -r line; printf %s \"$line\" > \"$0\"; sleep 60"), saved},
                                   program);
    // What the user had selected, and copied.
    auto selected = std::make_unique<DesktopClient>(QStringLiteral("xclip"),
                                                    QStringList{QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                                QStringLiteral("primary"), QStringLiteral("-i")},
                                                    QByteArrayLiteral("selected words"));
    QTRY_COMPARE_WITH_TIMEOUT(readSelection(QStringLiteral("primary"), QStringLiteral("UTF8_STRING")),
                              QByteArrayLiteral("selected words"), 10000);
    const QString url = link(QStringLiteral("ABC-12"));
    auto owner = userCopy(url);

    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("enrich: original clipboard restored")), 15000);
    QVERIFY2(logHas(keysLine), qPrintable(logMessages().join(u'\n')));
    QCOMPARE(logHas(QStringLiteral("enrich: original primary selection restored")), primary);
    // The line is complete only once the user presses Enter.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(saved));
    QVERIFY(DesktopClients::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved), 10000);
    // The shell got the format's text, as the clipboard's plain text has it.
    QCOMPARE(QString::fromUtf8(readFile(saved)),
             Clipboard::plainRepresentation(QStringLiteral("ABC-12 - BUG - Fix the <frobnicator> & co"), url, format));

    // Both selections are the user's again; the one Orvalin put back even after its owner has gone.
    QCOMPARE(readSelection(QStringLiteral("primary"), QStringLiteral("UTF8_STRING")),
             QByteArrayLiteral("selected words"));
    owner.reset();
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), url.toUtf8());
    if (primary) {
        selected.reset();
        QCOMPARE(readSelection(QStringLiteral("primary"), QStringLiteral("UTF8_STRING")),
                 QByteArrayLiteral("selected words"));
    }
}

void TestPastePrograms::dashRunsNothingBeforeEnter()
{
    m_service->setIssue(QStringLiteral("ABC-1"), injectedSummary, QStringLiteral("Bug"));
    m_service->setIssue(QStringLiteral("ABC-2"), injectedSummary, QStringLiteral("Bug"));
    const QString injected = m_dir->filePath(QStringLiteral("pwned.txt"));
    auto xterm = focusedProgram(QStringLiteral("xterm"),
                                {QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"),
                                 QStringLiteral("cd \"$0\" && exec dash -i"), m_dir->path()},
                                QStringLiteral("xterm"));
    auto owner = userCopy(link(QStringLiteral("ABC-1")) + u'\n' + link(QStringLiteral("ABC-2")) + u'\n');

    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("enrich: original clipboard restored")), 15000);
    QVERIFY(logHas(QStringLiteral("enrich: detected a list of 2 links")));
    // The shell has the whole list on its one line, and runs none of it before the user presses Enter.
    QTest::qWait(1000);
    QVERIFY2(!QFile::exists(injected), "a line break in the paste ran the command");
    // The user's Enter runs the line: the paste had reached the shell, whole.
    QVERIFY(DesktopClients::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(injected), 10000);
}

void TestPastePrograms::emacsYanks()
{
    const QString saved = m_dir->filePath(QStringLiteral("yanked.txt"));
    auto emacs = focusedProgram(
        QStringLiteral("emacs"),
        {QStringLiteral("-Q"), QStringLiteral("--no-splash"), QStringLiteral("--eval"),
         QStringLiteral("(setq mode-require-final-newline nil require-final-newline nil make-backup-files nil)"),
         saved},
        QStringLiteral("Emacs"));
    const QString url = link(QStringLiteral("ABC-12"));
    auto owner = userCopy(url);
    m_platform->settings().setPasteFormat(PasteFormat::plainText);

    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("enrich: original clipboard restored")), 15000);
    QVERIFY(logHas(QStringLiteral("enrich: pasting with Ctrl+Y (emacs)")));
    // Emacs saves the buffer it yanked into.
    QVERIFY(DesktopClients::run(QStringLiteral("xdotool"),
                                {QStringLiteral("key"), QStringLiteral("ctrl+x"), QStringLiteral("ctrl+s")}));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(saved), "ABC-12 - BUG - Fix the <frobnicator> & co (" + url.toUtf8() + ")",
                              15000);
    owner.reset();
    QCOMPARE(DesktopClients::readClipboard(QStringLiteral("UTF8_STRING")), url.toUtf8());
}

void TestPastePrograms::linkFlavoursOnly_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("restoredType");
    QTest::addColumn<QByteArray>("restored");
    const QString url = link(QStringLiteral("ABC-12"));
    const QByteArray uriList = "# copied from a file manager\r\n" + url.toUtf8() + "\r\n";
    QTest::newRow("text/uri-list with a comment, CRLF")
        << QStringLiteral("text/uri-list") << uriList << QStringLiteral("text/uri-list") << uriList;
    // WORKAROUND: Qt reads an X selection's text/x-moz-url only as the URL it makes of it (the title is lost),
    // and offers that again under both names.
    const QString moz = url + QStringLiteral("\nABC-12 in the tracker");
    QTest::newRow("text/x-moz-url in UTF-16")
        << QStringLiteral("text/x-moz-url") << QByteArray(reinterpret_cast<const char*>(moz.utf16()), moz.size() * 2)
        << QStringLiteral("text/uri-list") << url.toUtf8();
}

void TestPastePrograms::linkFlavoursOnly()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, restoredType);
    QFETCH(QByteArray, restored);
    auto target = DesktopClient::target();
    QTRY_VERIFY_WITH_TIMEOUT(target->hasLine(QStringLiteral("ready")), 10000);
    auto xclip = DesktopClient::xclip(bytes, type);
    QTRY_VERIFY_WITH_TIMEOUT(readSelection(QStringLiteral("clipboard"), type) == bytes, 10000);

    m_pipeline->run(true);
    QTRY_VERIFY2_WITH_TIMEOUT(logHas(QStringLiteral("enrich: original clipboard restored")),
                              qPrintable(logMessages().join(u'\n')), 15000);
    QVERIFY(logHas(QStringLiteral("enrich: detected Jira key ABC-12")));
    QTRY_VERIFY_WITH_TIMEOUT(!target->payloads(QStringLiteral("plain")).isEmpty(), 5000);
    QCOMPARE(QString::fromUtf8(target->payloads(QStringLiteral("plain")).constLast()),
             QStringLiteral("ABC-12 - BUG - Fix the <frobnicator> & co"));
    // The copy is back as it was.
    xclip.reset();
    QCOMPARE(readSelection(QStringLiteral("clipboard"), restoredType), restored);
}

void TestPastePrograms::tenFlavoursComeBackByteForByte()
{
    auto target = DesktopClient::target();
    QTRY_VERIFY_WITH_TIMEOUT(target->hasLine(QStringLiteral("ready")), 10000);
    const QString url = link(QStringLiteral("ABC-12"));
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (int i = 0; i < 70000; ++i)
        png.append(char(i * 7));
    // Ten flavours as a browser or an office suite offers them, programs' private ones among them; the image
    // is large enough to cross the X server's request size in pieces.
    const QList<QPair<QString, QByteArray>> flavours{
        {QStringLiteral("text/plain;charset=utf-8"), url.toUtf8() + "\r\n"},
        {QStringLiteral("text/html"), "<meta charset=\"utf-8\"><a href=\"" + url.toUtf8() + "\">caf\xc3\xa9</a>"},
        {QStringLiteral("text/_moz_htmlcontext"), "<html><body></body></html>"},
        {QStringLiteral("text/_moz_htmlinfo"), "0,0"},
        {QStringLiteral("text/x-moz-url-priv"), url.toUtf8()},
        {QStringLiteral("chromium/x-web-custom-data"), QByteArray("\x08\0\0\0\x01\0\0\0", 8)},
        {QStringLiteral("application/x-openoffice-link;windows_formatname=\"Link\""), QByteArray("soffice\0x\0", 10)},
        {QStringLiteral("text/rtf"), "{\\rtf1 caf\\'e9}"},
        {QStringLiteral("image/png"), png},
        {QStringLiteral("application/x-private-bytes"), QByteArray("\0\xff\0\xfe", 4)},
    };
    auto owner = DesktopClient::owner(flavours);
    QTRY_VERIFY_WITH_TIMEOUT(owner->hasLine(QStringLiteral("ready")), 10000);
    const QStringList ownerTargets = targetsOf(QStringLiteral("clipboard"));
    for (const auto& flavour : flavours)
        QVERIFY2(ownerTargets.contains(flavour.first), qPrintable(ownerTargets.join(u' ')));

    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("enrich: original clipboard restored")), 15000);
    QVERIFY(logHas(QStringLiteral("enrich: detected Jira key ABC-12")));
    owner.reset();
    QTRY_VERIFY_WITH_TIMEOUT(m_pasteboard->offeredTypes().contains(QStringLiteral("image/png")), 5000);

    // The same targets in the same order, and each one's bytes.
    const QStringList restoredTargets = targetsOf(QStringLiteral("clipboard"));
    QVERIFY2(restoredTargets == ownerTargets, qPrintable(restoredTargets.join(u' ')));
    for (const auto& [type, bytes] : flavours)
        QCOMPARE(readSelection(QStringLiteral("clipboard"), type), bytes);
}

QTEST_MAIN(TestPastePrograms)
#include "tst_paste_programs.moc"
