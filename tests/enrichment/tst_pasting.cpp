// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessibilityAlert.h"
#include "enrichment/Notify.h"
#include "enrichment/Pasting.h"
#include "platform/fake/FakeKeyInjector.h"
#include "platform/fake/FakeNotifier.h"
#include "platform/fake/FakeProcessRunner.h"
#include "platform/fake/FakeUrlOpener.h"
#include "tests/support/FakePlatform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <csignal>

Q_DECLARE_METATYPE(ProcessResult)

class TestPasting final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void layoutKeySearch_data();
    void layoutKeySearch();

    void injectorPaste_data();
    void injectorPaste();
    void pasteTargets_data();
    void pasteTargets();
    void fallsBackToXdotool_data();
    void fallsBackToXdotool();
    void xdotoolOutcome_data();
    void xdotoolOutcome();
    void terminalClasses_data();
    void terminalClasses();

    void notifyPostsAndLogs();
    void notifyFailureIsOnlyLogged();
    void notifyFromBackgroundThread();

    void accessibilityAlert();

private:
    std::unique_ptr<FakePlatform> m_platform;
    FakeKeyInjector* m_keys = nullptr;
    FakeProcessRunner* m_runner = nullptr;
    FakeNotifier* m_notifier = nullptr;
    FakeUrlOpener* m_opener = nullptr;
};

void TestPasting::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_keys = m_platform->keys;
    m_runner = m_platform->processes;
    m_notifier = m_platform->notifier;
    m_opener = m_platform->urls;
}

void TestPasting::cleanup()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets)
        widget->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestPasting::layoutKeySearch_data()
{
    QTest::addColumn<QList<LayoutKey>>("layout");
    QTest::addColumn<quint16>("expected");

    QTest::newRow("US") << FakeKeyInjector::usLayout() << quint16(55);
    QTest::newRow("Dvorak") << FakeKeyInjector::dvorakLayout() << quint16(60);
    QTest::newRow("no plain v falls back to the V position")
        << QList<LayoutKey>{{24, U'\u0439'}, {55, U'\u043c'}} << Pasting::fallbackVKeyCode;
    QTest::newRow("upper-case V does not match") << QList<LayoutKey>{{40, U'V'}} << Pasting::fallbackVKeyCode;
    QTest::newRow("lowest key code wins") << QList<LayoutKey>{{30, U'v'}, {70, U'v'}} << quint16(30);
    QTest::newRow("a character outside the BMP is skipped")
        << QList<LayoutKey>{{20, char32_t(0x10076)}, {66, U'v'}} << quint16(66);
    QTest::newRow("empty layout") << QList<LayoutKey>{} << Pasting::fallbackVKeyCode;
}

void TestPasting::layoutKeySearch()
{
    QFETCH(QList<LayoutKey>, layout);
    QFETCH(quint16, expected);
    m_keys->setLayout(layout);
    QCOMPARE(Pasting::resolveVKeyCode(*m_keys), expected);
}

void TestPasting::injectorPaste_data()
{
    QTest::addColumn<QStringList>("wmClass");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<quint16>("keyCode");
    const quint32 ctrl = ModifierMask::control;
    const quint32 shift = ModifierMask::shift;
    QTest::newRow("text editor") << QStringList{QStringLiteral("gedit"), QStringLiteral("Gedit")} << ctrl
                                 << quint16(60);
    QTest::newRow("terminal") << QStringList{QStringLiteral("konsole"), QStringLiteral("konsole")} << (ctrl | shift)
                              << quint16(60);
    QTest::newRow("xterm: Shift+Insert") << QStringList{QStringLiteral("xterm"), QStringLiteral("XTerm")} << shift
                                         << FakeKeyInjector::insertKeyCode;
    QTest::newRow("Emacs: C-y, y where the layout has it")
        << QStringList{QStringLiteral("emacs"), QStringLiteral("Emacs")} << ctrl << quint16(70);
    QTest::newRow("unknown window") << QStringList{} << ctrl << quint16(60);
}

void TestPasting::injectorPaste()
{
    QFETCH(QStringList, wmClass);
    QFETCH(quint32, modifiers);
    QFETCH(quint16, keyCode);
    m_keys->setFocusedWindowClass(wmClass);
    // V and Y where a layout other than US has them.
    m_keys->setLayout({{60, U'v'}, {55, U'w'}, {70, U'y'}});
    QElapsedTimer clock;
    clock.start();
    const Pasting::Result result = Pasting::sendPasteShortcut(*m_keys, *m_runner);
    QCOMPARE(result, (Pasting::Result{true, std::nullopt}));
    // The fixed pause before the keys go out.
    QVERIFY(clock.elapsed() >= Pasting::pasteDelayMs);
    QCOMPARE(m_keys->sentKeys(), (QList<QPair<quint32, quint16>>{{modifiers, keyCode}}));
    QVERIFY(m_runner->calls().isEmpty());
}

void TestPasting::pasteTargets_data()
{
    QTest::addColumn<QStringList>("wmClass");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("primary");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("reason");
    const QStringList xterm{QStringLiteral("xterm"), QStringLiteral("XTerm")};
    const QStringList emacs{QStringLiteral("emacs"), QStringLiteral("Emacs")};
    const QStringList gedit{QStringLiteral("gedit"), QStringLiteral("Gedit")};
    const QStringList urxvt{QStringLiteral("urxvt"), QStringLiteral("URxvt")};
    const QStringList none;
    QTest::newRow("xterm pastes PRIMARY with Shift+Insert")
        << xterm << none << QStringLiteral("Shift+Insert") << true << true << QStringLiteral("xterm");
    QTest::newRow("uxterm too") << QStringList{QStringLiteral("uxterm"), QStringLiteral("UXTerm")} << none
                                << QStringLiteral("Shift+Insert") << true << true << QStringLiteral("uxterm");
    QTest::newRow("Emacs yanks") << emacs << none << QStringLiteral("Ctrl+Y") << false << false
                                 << QStringLiteral("emacs");
    QTest::newRow("Emacs on Wayland, by its app id")
        << QStringList{QStringLiteral("emacs")} << none << QStringLiteral("Ctrl+Y") << false << false
        << QStringLiteral("emacs");
    QTest::newRow("rxvt-unicode") << urxvt << none << QStringLiteral("Ctrl+Alt+V") << false << true
                                  << QStringLiteral("urxvt");
    QTest::newRow("a listed terminal") << QStringList{QStringLiteral("kitty"), QStringLiteral("kitty")} << none
                                       << QStringLiteral("Ctrl+Shift+V") << false << true
                                       << QStringLiteral("kitty, a terminal");
    QTest::newRow("anything else") << gedit << none << QStringLiteral("Ctrl+V") << false << false
                                   << QStringLiteral("default");
    QTest::newRow("nothing focused") << QStringList{} << none << QStringLiteral("Ctrl+V") << false << false
                                     << QStringLiteral("default");
    QTest::newRow("the user's entry wins, by class, any case")
        << xterm << QStringList{QStringLiteral("XTERM: ctrl+shift+v")} << QStringLiteral("Ctrl+Shift+V") << false
        << true << QStringLiteral("your setting for XTERM");
    QTest::newRow("a new program with its options")
        << urxvt << QStringList{QStringLiteral("urxvt:Shift+Insert:primary")} << QStringLiteral("Shift+Insert") << true
        << true << QStringLiteral("your setting for urxvt");
    QTest::newRow("a program made a terminal")
        << QStringList{QStringLiteral("cool-retro-term")}
        << QStringList{QStringLiteral("cool-retro-term:Ctrl+Shift+V:terminal")} << QStringLiteral("Ctrl+Shift+V")
        << false << true << QStringLiteral("your setting for cool-retro-term");
    QTest::newRow("Alt and Super") << gedit << QStringList{QStringLiteral("gedit:Alt+Super+P")}
                                   << QStringLiteral("Alt+Super+P") << false << false
                                   << QStringLiteral("your setting for gedit");
    QTest::newRow("entries that can't be read are skipped")
        << emacs << QStringList{QStringLiteral("emacs"),          QStringLiteral("emacs:"),
                                QStringLiteral("emacs:Y"),        QStringLiteral("emacs:Hyper+Y"),
                                QStringLiteral("emacs:Ctrl+F13"), QStringLiteral("emacs:Ctrl+Y:sometimes"),
                                QStringLiteral(":Ctrl+V")}
        << QStringLiteral("Ctrl+Y") << false << false << QStringLiteral("emacs");
    QTest::newRow("another program's entry") << gedit << QStringList{QStringLiteral("emacs:Ctrl+Shift+Y")}
                                             << QStringLiteral("Ctrl+V") << false << false << QStringLiteral("default");
}

void TestPasting::pasteTargets()
{
    QFETCH(QStringList, wmClass);
    QFETCH(QStringList, entries);
    QFETCH(QString, keys);
    QFETCH(bool, primary);
    QFETCH(bool, terminal);
    QFETCH(QString, reason);
    const Pasting::PasteTarget target = Pasting::pasteTarget(wmClass, entries);
    QCOMPARE(Pasting::pasteKeysText(target.keys), keys);
    QCOMPARE(target.keys.primary, primary);
    QCOMPARE(target.terminal, terminal);
    QCOMPARE(target.reason, reason);
    // What the log names is what a user writes back into the settings file.
    QCOMPARE(Pasting::parsePasteKeys(keys).value_or(Pasting::PasteKeys{0, {}}).modifiers, target.keys.modifiers);
}

void TestPasting::fallsBackToXdotool_data()
{
    QTest::addColumn<bool>("canInject");
    QTest::addColumn<QStringList>("wmClass");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("injectorAttempts");
    QTest::newRow("no XTEST") << false << QStringList{} << QStringLiteral("ctrl+v") << 0;
    QTest::newRow("XTEST refused the keys") << true << QStringList{} << QStringLiteral("ctrl+v") << 1;
    QTest::newRow("no XTEST, terminal") << false << QStringList{QStringLiteral("kitty")}
                                        << QStringLiteral("ctrl+shift+v") << 0;
    QTest::newRow("XTEST refused, xterm")
        << true << QStringList{QStringLiteral("xterm")} << QStringLiteral("shift+Insert") << 1;
    QTest::newRow("no XTEST, Emacs") << false << QStringList{QStringLiteral("emacs")} << QStringLiteral("ctrl+y") << 0;
}

void TestPasting::fallsBackToXdotool()
{
    QFETCH(bool, canInject);
    QFETCH(QStringList, wmClass);
    QFETCH(QString, keys);
    QFETCH(int, injectorAttempts);
    m_keys->setCanInject(canInject);
    m_keys->setSendSucceeds(false);
    m_keys->setFocusedWindowClass(wmClass);
    QCOMPARE(Pasting::sendPasteShortcut(*m_keys, *m_runner), (Pasting::Result{true, std::nullopt}));
    QCOMPARE(m_keys->sentKeys().size(), injectorAttempts);
    QCOMPARE(m_runner->calls(),
             (QList<FakeProcessRunner::Call>{{QStringLiteral("xdotool"),
                                              {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys},
                                              Pasting::toolTimeoutMs}}));
}

void TestPasting::xdotoolOutcome_data()
{
    QTest::addColumn<ProcessResult>("process");
    QTest::addColumn<Pasting::Result>("expected");
    QTest::newRow("exit 0") << ProcessResult{true, {}, true, 0, "ignored warning"} << Pasting::Result{true, {}};
    QTest::newRow("cannot launch") << ProcessResult{false, QStringLiteral("No such file or directory"), false, -1, {}}
                                   << Pasting::Result{
                                          false, QStringLiteral("Failed to launch xdotool: No such file or directory")};
    QTest::newRow("exit 1, empty error stream")
        << ProcessResult{true, {}, true, 1, {}} << Pasting::Result{false, QStringLiteral("xdotool exited 1")};
    QTest::newRow("exit 1, blank error stream")
        << ProcessResult{true, {}, true, 1, " \n\t"} << Pasting::Result{false, QStringLiteral("xdotool exited 1")};
    QTest::newRow("error text trimmed") << ProcessResult{true, {}, true, 2, "\n  Can't open display: :99\n"}
                                        << Pasting::Result{false, QStringLiteral("Can't open display: :99")};
    QTest::newRow("undecodable error stream") << ProcessResult{true, {}, true, 3, "\xff\xfe\xfd"}
                                              << Pasting::Result{false, QStringLiteral("xdotool exited 3")};
    QTest::newRow("killed at the deadline") << ProcessResult{true, {}, false, -1, {}, true, 0}
                                            << Pasting::Result{false, QStringLiteral("xdotool did not finish")};
    QTest::newRow("crashed") << ProcessResult{true, {}, false, -1, "partial output", false, SIGSEGV}
                             << Pasting::Result{false, QStringLiteral("xdotool crashed (signal 11)")};
    QTest::newRow("aborted") << ProcessResult{true, {}, false, -1, {}, false, SIGABRT}
                             << Pasting::Result{false, QStringLiteral("xdotool crashed (signal 6)")};
    QTest::newRow("killed from outside") << ProcessResult{true, {}, false, -1, {}, false, SIGKILL}
                                         << Pasting::Result{false, QStringLiteral("xdotool was killed by signal 9")};
}

void TestPasting::xdotoolOutcome()
{
    QFETCH(ProcessResult, process);
    QFETCH(Pasting::Result, expected);
    m_keys->setCanInject(false);
    m_runner->setResult(process);
    QCOMPARE(Pasting::sendPasteShortcut(*m_keys, *m_runner), expected);
}

void TestPasting::terminalClasses_data()
{
    QTest::addColumn<QStringList>("wmClass");
    QTest::addColumn<bool>("terminal");
    const QList<QStringList> terminals{
        {QStringLiteral("xterm"), QStringLiteral("XTerm")},
        {QStringLiteral("gnome-terminal-server"), QStringLiteral("Gnome-terminal")},
        {QStringLiteral("konsole"), QStringLiteral("konsole")},
        {QStringLiteral("kitty"), QStringLiteral("kitty")},
        {QStringLiteral("Alacritty"), QStringLiteral("Alacritty")},
        {QStringLiteral("terminator"), QStringLiteral("Terminator")},
        {QStringLiteral("tilix"), QStringLiteral("Tilix")},
        {QStringLiteral("xfce4-terminal"), QStringLiteral("Xfce4-terminal")},
        {QStringLiteral("urxvt"), QStringLiteral("URxvt")},
        {QStringLiteral("st-256color"), QStringLiteral("st-256color")},
        {QStringLiteral("org.wezfurlong.wezterm"), QStringLiteral("org.wezfurlong.wezterm")},
        {QStringLiteral("foot"), QStringLiteral("foot")},
    };
    for (const QStringList& wmClass : terminals)
        QTest::newRow(qPrintable(wmClass.last())) << wmClass << true;
    QTest::newRow("firefox") << QStringList{QStringLiteral("Navigator"), QStringLiteral("firefox")} << false;
    QTest::newRow("a name containing term") << QStringList{QStringLiteral("terminal-notes")} << false;
    QTest::newRow("none") << QStringList{} << false;
}

void TestPasting::terminalClasses()
{
    QFETCH(QStringList, wmClass);
    QFETCH(bool, terminal);
    QCOMPARE(Pasting::isTerminalClass(wmClass), terminal);
}

void TestPasting::notifyPostsAndLogs()
{
    Notify::show(*m_notifier, QStringLiteral("Orvalin"),
                 QStringLiteral("He said \"done\"\nand left\r\\now\u2028soon\u2029"));
    QCOMPARE(m_notifier->requests(),
             (QList<NotificationRequest>{{QStringLiteral("Orvalin"), QStringLiteral("org.orvalin.Orvalin"),
                                          QStringLiteral("Orvalin"),
                                          QStringLiteral("He said \"done\" and left \\now soon ")}}));
    QCOMPARE(logMessages(), QStringList{QStringLiteral("notify: He said \"done\"\nand left\r\\now\u2028soon\u2029")});
    QTest::qWait(20);
    QCOMPARE(logMessages().size(), 1);
}

void TestPasting::notifyFailureIsOnlyLogged()
{
    m_notifier->setFailure(
        QStringLiteral("The name org.freedesktop.Notifications was not provided by any .service files"));
    Notify::show(*m_notifier, QStringLiteral("Orvalin"), QStringLiteral("Clipboard is empty or not text."));
    QTRY_COMPARE(logMessages(),
                 (QStringList{QStringLiteral("notify: Clipboard is empty or not text."),
                              QStringLiteral("notify: notification service launch failed: The name "
                                             "org.freedesktop.Notifications was not provided by any .service files")}));
}

void TestPasting::notifyFromBackgroundThread()
{
    QThreadPool::globalInstance()->start(
        [this] { Notify::show(*m_notifier, QStringLiteral("Orvalin"), QStringLiteral("from afar")); });
    QTRY_COMPARE(m_notifier->messages(), QStringList{QStringLiteral("from afar")});
    QCOMPARE(logMessages(), QStringList{QStringLiteral("notify: from afar")});
}

void TestPasting::accessibilityAlert()
{
    // The offscreen platform says so each time a window is sized and raised; on a desktop these are silent.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        for (int shown = 0; shown < 2; ++shown) {
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        }
    }
    AccessibilityAlert::show(*m_opener, QStringLiteral("Orvalin isn't in the Accessibility allowlist yet."));
    QMessageBox* alert = nullptr;
    QTRY_VERIFY((alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr);
    QCOMPARE(alert->objectName(), QStringLiteral("accessibilityAlertMessageBox"));
    QCOMPARE(alert->icon(), QMessageBox::Warning);
    QCOMPARE(alert->text(), QStringLiteral("Orvalin needs Accessibility permission"));
    QCOMPARE(alert->informativeText(),
             QStringLiteral("The clipboard is updated, but your desktop blocked the paste because Accessibility isn't "
                            "enabled for this build of Orvalin.\n\nClick the button below, then turn the switch on "
                            "for Orvalin (add it manually with the + button if it isn't listed yet).\n\nDetails: "
                            "Orvalin isn't in the Accessibility allowlist yet."));
    const auto buttons = alert->buttons();
    QCOMPARE(buttons.size(), 2);
    auto* open = alert->findChild<QPushButton*>(QStringLiteral("openAccessibilityGuideButton"));
    auto* dismiss = alert->findChild<QPushButton*>(QStringLiteral("dismissButton"));
    QVERIFY(open && dismiss);
    QCOMPARE(open->text(), QStringLiteral("Open Accessibility Guide"));
    QCOMPARE(dismiss->text(), QStringLiteral("Dismiss"));
    QCOMPARE(alert->defaultButton(), open);
    QVERIFY(alert->isModal());

    open->click();
    QCOMPARE(m_opener->opened().size(), 1);
    const QUrl url = m_opener->opened().constFirst();
    QVERIFY(url.isLocalFile());
    QVERIFY2(url.toLocalFile().endsWith(QStringLiteral("/user-guide.md")), qPrintable(url.toString()));
    QCOMPARE(url.fragment(), QStringLiteral("troubleshooting"));
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // Dismiss opens nothing.
    AccessibilityAlert::show(*m_opener, QStringLiteral("x"));
    QTRY_VERIFY((alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr);
    alert->findChild<QPushButton*>(QStringLiteral("dismissButton"))->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_opener->opened().size(), 1);
}

QTEST_MAIN(TestPasting)
#include "tst_pasting.moc"
