// SPDX-License-Identifier: GPL-3.0-or-later
//
// The desktop portal's global shortcuts and remote-desktop session as Orvalin uses them in a Wayland session
// of KDE or GNOME, against a stand-in portal on the test session bus that prints every call it answers.
#include "platform/HotkeyRegistrar.h"
#include "platform/wayland/GlobalShortcutsRegistrar.h"
#include "platform/wayland/PortalRequest.h"
#include "platform/wayland/RemoteDesktopPortal.h"
#include "platform/wayland/ShortcutHold.h"
#include "tests/support/LineProcess.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QMutex>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {
constexpr quint32 signature = 0x514B5657;

std::unique_ptr<LineProcess> startPortal(const QStringList& arguments)
{
    auto portal = std::make_unique<LineProcess>(QStringLiteral(ORVALIN_TEST_PORTAL), arguments);
    if (!QTest::qWaitFor([&] { return portal->lines().contains(QStringLiteral("ready")); }, 10000))
        return nullptr;
    return portal;
}

// The calls after "ready", with the session paths shortened to their last part.
QStringList calls(const LineProcess& portal)
{
    QStringList out;
    for (QString line : portal.lines().mid(1)) {
        line.replace(QRegularExpression(QStringLiteral("/org/freedesktop/portal/desktop/session/[^/ ]+/")), QString());
        out.append(line);
    }
    return out;
}
} // namespace

class TestPortals final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void triggerTexts_data();
    void triggerTexts();
    void noPortalNoRoute();
    void portalWithoutTheInterfacesFallsBack();
    void shortcutsThatNeverWorkHandOver_data();
    void shortcutsThatNeverWorkHandOver();
    void globalShortcutsBindActivateAndRebind();
    void remoteDesktopSessionAndKeys();
    void remoteDesktopAskedForAtTheFirstPaste();
    void remoteDesktopConsentKeptAcrossRuns();
    void pasteWaitsForTheShortcutsRelease();
};

void TestPortals::triggerTexts_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("default hotkey") << 9u << 0x1900u << QStringLiteral("CTRL+ALT+LOGO+v");
    QTest::newRow("shift command return") << 36u << 0x300u << QStringLiteral("SHIFT+LOGO+Return");
    QTest::newRow("control space") << 49u << 0x1000u << QStringLiteral("CTRL+space");
    QTest::newRow("option command J") << 38u << 0x900u << QStringLiteral("ALT+LOGO+j");
    QTest::newRow("no modifiers") << 9u << 0u << QString();
    QTest::newRow("unmapped key") << 200u << 0x100u << QString();
}

void TestPortals::triggerTexts()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, trigger);
    QCOMPARE(GlobalShortcutsRegistrar::triggerText(keyCode, modifiers), trigger);
}

void TestPortals::noPortalNoRoute()
{
    // Nothing on the bus owns or can start the portal: no route, and nothing was waited for.
    const QDBusReply<QStringList> startable = QDBusConnection::sessionBus().interface()->activatableServiceNames();
    if (startable.isValid() && startable.value().contains(PortalRequest::service))
        QSKIP("this host's session bus can start a desktop portal");
    QVERIFY(!GlobalShortcutsRegistrar::create([](const QString&) {}));
    QVERIFY(!RemoteDesktopPortal::create({}, [](const QString&) {}));
}

// A portal without the interfaces (GNOME 43 has no global shortcuts): nothing blocks at start, and each route
// finds out on its first use and says so.
void TestPortals::portalWithoutTheInterfacesFallsBack()
{
    const auto portal = startPortal({QStringLiteral("--offer"), QString()});
    QVERIFY(portal);
    QStringList reports;
    QStringList unbound;
    auto registrar = GlobalShortcutsRegistrar::create([&](const QString& line) { reports.append(line); });
    auto remote = RemoteDesktopPortal::create({}, [&](const QString& line) { reports.append(line); });
    QVERIFY(registrar && remote);
    registrar->setUnboundHandler([&](const QString& reason) { unbound.append(reason); });
    QCOMPARE(registrar->registerHotkey({signature, 1}, 9, 0x1900), HotkeyRegistrar::Result::registered);
    QTRY_COMPARE(unbound, QStringList{QStringLiteral("the desktop portal offers no global shortcuts")});
    QVERIFY(!registrar->isWorking());

    std::atomic<int> sent = -1;
    QThreadPool::globalInstance()->start([&] { sent = remote->sendPasteShortcut(55, false) ? 1 : 0; });
    QTRY_COMPARE(sent.load(), 0);
    QVERIFY(!remote->isReady());
    QCOMPARE(reports, QStringList{QStringLiteral(
                          "remote-desktop session not available (the desktop portal has no remote desktop)")});
    QCOMPARE(calls(*portal), QStringList());
}

void TestPortals::shortcutsThatNeverWorkHandOver_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("binds nothing (Plasma 5.27)") << QStringList{QStringLiteral("--bind-nothing"), QStringLiteral("yes")}
                                                 << QStringLiteral("the desktop portal bound no shortcut");
    QTest::newRow("never answers") << QStringList{QStringLiteral("--silent"), QStringLiteral("CreateSession")}
                                   << QStringLiteral("no answer to CreateSession within 0.3 s");
}

// A route counts only once the desktop has bound a shortcut; otherwise the hint to bind the command takes over.
void TestPortals::shortcutsThatNeverWorkHandOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const int deadline = PortalRequest::answerDeadlineMs;
    PortalRequest::answerDeadlineMs = 300;
    const auto restore = qScopeGuard([deadline] { PortalRequest::answerDeadlineMs = deadline; });
    const auto portal = startPortal(arguments);
    QVERIFY(portal);
    QStringList unbound;
    auto registrar = GlobalShortcutsRegistrar::create([](const QString&) {});
    QVERIFY(registrar);
    registrar->setUnboundHandler([&](const QString& why) { unbound.append(why); });
    registrar->registerHotkey({signature, 1}, 9, 0x1900);
    QTRY_COMPARE(unbound, QStringList{reason});
    QVERIFY(!registrar->isWorking());
    // Told once, whatever follows.
    registrar->unregisterHotkey({signature, 1});
    registrar->registerHotkey({signature, 1}, 38, 0x900);
    QTRY_VERIFY(portal->linesStartingWith(QStringLiteral("CreateSession")).size() == 2);
    QTest::qWait(500);
    QCOMPARE(unbound.size(), 1);
}

void TestPortals::globalShortcutsBindActivateAndRebind()
{
    const auto portal = startPortal({QStringLiteral("--offer"), QStringLiteral("global-shortcuts")});
    QVERIFY(portal);
    QStringList reports;
    auto registrar = GlobalShortcutsRegistrar::create([&](const QString& line) { reports.append(line); });
    QVERIFY(registrar);
    QList<HotkeyId> presses;
    int clipboardOnly = 0;
    registrar->installPressHandler([&](HotkeyId id) { presses.append(id); });
    registrar->setClipboardOnlyHandler([&] { ++clipboardOnly; });

    // An install as the shell does it: both combinations in one turn make one session and one bind.
    QCOMPARE(registrar->registerHotkey({signature, 1}, 9, 0x1900), HotkeyRegistrar::Result::registered);
    QCOMPARE(registrar->registerHotkey({signature, 2}, 11, 0x1900), HotkeyRegistrar::Result::registered);
    QTRY_COMPARE(reports.size(), 1);
    const QString first = calls(*portal).value(0).section(u' ', 2);
    QCOMPARE(calls(*portal), (QStringList{QStringLiteral("CreateSession GlobalShortcuts ") + first,
                                          QStringLiteral("BindShortcuts ") + first +
                                              QStringLiteral(" enrich-paste=CTRL+ALT+LOGO+v enrich-clipboard=")}));
    QCOMPARE(reports.constFirst(), QStringLiteral("global shortcuts bound through the portal (enrich-paste = "
                                                  "CTRL+ALT+LOGO+v, enrich-clipboard = no key yet)"));

    portal->send("activate enrich-paste");
    QTRY_COMPARE(presses, (QList<HotkeyId>{{signature, 1}}));
    portal->send("activate enrich-clipboard");
    QTRY_COMPARE(clipboardOnly, 1);
    QCOMPARE(presses.size(), 1);

    // A newly recorded hotkey: the old session goes, a new one suggests the new trigger.
    registrar->unregisterHotkey({signature, 1});
    registrar->unregisterHotkey({signature, 2});
    QCOMPARE(registrar->registerHotkey({signature, 1}, 38, 0x900), HotkeyRegistrar::Result::registered);
    QTRY_COMPARE(reports.size(), 2);
    const QString second = calls(*portal).value(5).section(u' ', 2);
    QVERIFY(second != first);
    QCOMPARE(calls(*portal).mid(4),
             (QStringList{QStringLiteral("Close ") + first, QStringLiteral("CreateSession GlobalShortcuts ") + second,
                          QStringLiteral("BindShortcuts ") + second +
                              QStringLiteral(" enrich-paste=ALT+LOGO+j enrich-clipboard=")}));
    portal->send("activate enrich-paste");
    QTRY_COMPARE(presses.size(), 2);

    // No handler, no run.
    registrar->removePressHandler();
    portal->send("activate enrich-paste");
    QTRY_VERIFY(portal->lines().count(QStringLiteral("Activated enrich-paste")) == 3);
    QTest::qWait(200);
    QCOMPARE(presses.size(), 2);
}

void TestPortals::remoteDesktopSessionAndKeys()
{
    const auto portal = startPortal({QStringLiteral("--offer"), QStringLiteral("remote-desktop")});
    QVERIFY(portal);
    QStringList reports;
    auto remote = RemoteDesktopPortal::create({}, [&](const QString& line) { reports.append(line); });
    QVERIFY(remote);
    QVERIFY(!remote->hasSession());
    remote->start();
    QTRY_VERIFY(remote->hasSession());
    QCOMPARE(reports, QStringList{QStringLiteral("remote-desktop session started")});
    QStringList session = calls(*portal);
    QCOMPARE(session.size(), 3);
    QVERIFY2(session.at(0).startsWith(QStringLiteral("CreateSession RemoteDesktop orvalin_rd")),
             qPrintable(session.at(0)));
    const QString name = session.at(0).section(u' ', 2);
    QCOMPARE(session.mid(1), (QStringList{QStringLiteral("SelectDevices ") + name +
                                              QStringLiteral(" types=1 persist_mode=2 restore_token="),
                                          QStringLiteral("Start ") + name}));

    // The paste is typed from the background pool, as the pipeline does; X key code 55 is evdev 47 (V).
    std::atomic<int> sent = -1;
    QThreadPool::globalInstance()->start([&] { sent = remote->sendPasteShortcut(55, false) ? 1 : 0; });
    QTRY_COMPARE(sent.load(), 1);
    QThreadPool::globalInstance()->start([&] { sent = remote->sendPasteShortcut(55, true) ? 1 : 0; });
    QTRY_COMPARE(portal->linesStartingWith(QStringLiteral("NotifyKeyboardKeycode")).size(), 10);
    QTRY_COMPARE(sent.load(), 1);
    QStringList keys;
    for (const QString& line : portal->linesStartingWith(QStringLiteral("NotifyKeyboardKeycode")))
        keys.append(line.section(u' ', 2));
    QCOMPARE(keys, (QStringList{QStringLiteral("29 1"), QStringLiteral("47 1"), QStringLiteral("47 0"),
                                QStringLiteral("29 0"), QStringLiteral("29 1"), QStringLiteral("42 1"),
                                QStringLiteral("47 1"), QStringLiteral("47 0"), QStringLiteral("42 0"),
                                QStringLiteral("29 0")}));
}

// Not at start: the first paste that needs the session asks for it, with a word to the user before the
// dialog, and then types; the session is kept for the next paste.
void TestPortals::remoteDesktopAskedForAtTheFirstPaste()
{
    const auto portal = startPortal({QStringLiteral("--offer"), QStringLiteral("remote-desktop")});
    QVERIFY(portal);
    auto remote = RemoteDesktopPortal::create({}, [](const QString&) {});
    QVERIFY(remote);
    int asked = 0;
    remote->setAskingHandler([&] { ++asked; });
    QTest::qWait(200);
    QCOMPARE(calls(*portal), QStringList());
    QVERIFY(remote->isReady());

    std::atomic<int> sent = -1;
    QThreadPool::globalInstance()->start([&] { sent = remote->sendPasteShortcut(55, false) ? 1 : 0; });
    QTRY_COMPARE(sent.load(), 1);
    QCOMPARE(asked, 1);
    // The stand-in's lines arrive through its output, after the calls have been answered.
    QTRY_COMPARE(portal->linesStartingWith(QStringLiteral("NotifyKeyboardKeycode")).size(), 4);
    QCOMPARE(portal->linesStartingWith(QStringLiteral("CreateSession")).size(), 1);
    sent = -1;
    QThreadPool::globalInstance()->start([&] { sent = remote->sendPasteShortcut(55, false) ? 1 : 0; });
    QTRY_COMPARE(sent.load(), 1);
    QTRY_COMPARE(portal->linesStartingWith(QStringLiteral("NotifyKeyboardKeycode")).size(), 8);
    QCOMPARE(portal->linesStartingWith(QStringLiteral("CreateSession")).size(), 1);
    QCOMPARE(asked, 1);
}

void TestPortals::remoteDesktopConsentKeptAcrossRuns()
{
    const auto portal = startPortal({QStringLiteral("--offer"), QStringLiteral("remote-desktop"),
                                     QStringLiteral("--restore-token"), QStringLiteral("consent-1")});
    QVERIFY(portal);
    QMutex mutex;
    QString stored;
    const RemoteDesktopPortal::TokenStore tokens{
        [&] {
            QMutexLocker lock(&mutex);
            return stored;
        },
        [&](const QString& token) {
            QMutexLocker lock(&mutex);
            stored = token;
        },
    };
    QStringList reports;
    for (int run = 0; run < 2; ++run) {
        auto remote = RemoteDesktopPortal::create(tokens, [&](const QString& line) { reports.append(line); });
        QVERIFY(remote);
        remote->start();
        QTRY_VERIFY(remote->hasSession());
    }
    // The first run has no token yet; the second hands back the one the first was given.
    const QStringList selects = portal->linesStartingWith(QStringLiteral("SelectDevices "));
    QCOMPARE(selects.size(), 2);
    QVERIFY2(selects.at(0).endsWith(QStringLiteral(" restore_token=")), qPrintable(selects.at(0)));
    QVERIFY2(selects.at(1).endsWith(QStringLiteral(" restore_token=consent-1")), qPrintable(selects.at(1)));
    QTRY_COMPARE(stored, QStringLiteral("consent-1"));
    QCOMPARE(reports.constFirst(), QStringLiteral("remote-desktop session started; consent kept for later runs"));
}

// The user's keys and the portal's join on the seat: typed while Ctrl+Alt+Super are still down, the paste would
// arrive as Ctrl+Alt+Super+V. So it waits until the desktop reports the shortcut let go.
void TestPortals::pasteWaitsForTheShortcutsRelease()
{
    const auto portal = startPortal({});
    QVERIFY(portal);
    const auto hold = std::make_shared<ShortcutHold>();
    auto registrar = GlobalShortcutsRegistrar::create([](const QString&) {}, hold);
    auto remote = RemoteDesktopPortal::create(
        {}, [](const QString&) {}, hold);
    QVERIFY(registrar && remote);
    remote->start();
    QTRY_VERIFY(remote->hasSession());
    std::atomic<int> sent = -1;
    registrar->installPressHandler([&](HotkeyId) {
        QThreadPool::globalInstance()->start([&] { sent = remote->sendPasteShortcut(55, false) ? 1 : 0; });
    });
    registrar->registerHotkey({signature, 1}, 9, 0x1900);
    QTRY_VERIFY(!portal->linesStartingWith(QStringLiteral("BindShortcuts ")).isEmpty());

    portal->send("activate enrich-paste");
    QTRY_VERIFY(portal->lines().contains(QStringLiteral("Activated enrich-paste")));
    QTest::qWait(300);
    QCOMPARE(portal->linesStartingWith(QStringLiteral("NotifyKeyboardKeycode")), QStringList{});
    portal->send("deactivate enrich-paste");
    QTRY_COMPARE(sent.load(), 1);
    QTRY_COMPARE(portal->linesStartingWith(QStringLiteral("NotifyKeyboardKeycode")).size(), 4);
}

QTEST_GUILESS_MAIN(TestPortals)
#include "tst_portals.moc"
