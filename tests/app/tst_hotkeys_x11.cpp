// SPDX-License-Identifier: GPL-3.0-or-later
// Hotkeys on a real X server: xdotool presses keys through XTEST as a keyboard would.
#include "app/HotkeyManager.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/linux/XcbHotkeyRegistrar.h"
#include "tests/support/FakePlatform.h"

#include <QAbstractNativeEventFilter>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

// A second X client, to own a combination before Orvalin asks for it.
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {
void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(u"xdotool"_s, arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
}

// Counts every press of one X key code that reaches this process, repeats included.
class RawPressCounter final : public QAbstractNativeEventFilter {
public:
    explicit RawPressCounter(quint8 keyCode) : m_keyCode(keyCode) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType == "xcb_generic_event_t") {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
                static_cast<const xcb_key_press_event_t*>(message)->detail == m_keyCode)
                ++presses;
        }
        return false;
    }
    int presses = 0;

private:
    quint8 m_keyCode;
};
} // namespace

class TestHotkeysX11 final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pressFiresOnce();
    void heldKeyFiresOnce();
    void reinstallReplacesCombination();
    void firesWhateverLockIsOn_data();
    void firesWhateverLockIsOn();
    void combinationOwnedByAnotherClientIsReported();
    void numLockMovedToAnotherModifier();
    void benchmarkReinstall();

private:
    std::unique_ptr<FakePlatform> m_platform;
    // The real registrar on the test's X server.
    std::unique_ptr<XcbHotkeyRegistrar> m_registrar;
    std::unique_ptr<HotkeyManager> m_manager;
    int m_runs = 0;
};

void TestHotkeysX11::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_platform = std::make_unique<FakePlatform>();
    m_registrar = std::make_unique<XcbHotkeyRegistrar>();
    m_manager = std::make_unique<HotkeyManager>(*m_registrar);
    m_runs = 0;
}

void TestHotkeysX11::cleanup()
{
    m_manager.reset();
    m_registrar.reset();
}

void TestHotkeysX11::pressFiresOnce()
{
    m_manager->install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)},
                       [this] { ++m_runs; });
    QCOMPARE(m_manager->registeredIds().size(), 1);
    xdotool({u"key"_s, u"ctrl+alt+super+v"_s});
    QTRY_COMPARE(m_runs, 1);
    QTest::qWait(300);
    QCOMPARE(m_runs, 1);
    xdotool({u"key"_s, u"ctrl+alt+super+v"_s});
    QTRY_COMPARE(m_runs, 2);
}

void TestHotkeysX11::heldKeyFiresOnce()
{
    m_manager->install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)},
                       [this] { ++m_runs; });
    RawPressCounter counter(55);
    QCoreApplication::instance()->installNativeEventFilter(&counter);
    // Held past the server's auto-repeat delay.
    xdotool({u"keydown"_s, u"ctrl+alt+super+v"_s, u"sleep"_s, u"1.5"_s, u"keyup"_s, u"ctrl+alt+super+v"_s});
    QTRY_COMPARE(m_runs, 1);
    QTest::qWait(300);
    QCOMPARE(m_runs, 1);
    QVERIFY2(counter.presses > 1, "the server did not repeat the held key");
    QCoreApplication::instance()->removeNativeEventFilter(&counter);
}

void TestHotkeysX11::reinstallReplacesCombination()
{
    HotkeyManager& manager = *m_manager;
    manager.install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)},
                    [this] { ++m_runs; });
    // Control+Shift+K.
    manager.install({KeyCombo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K)}, [this] { ++m_runs; });
    xdotool({u"key"_s, u"ctrl+alt+super+v"_s});
    QTest::qWait(300);
    QCOMPARE(m_runs, 0);
    xdotool({u"key"_s, u"ctrl+shift+k"_s});
    QTRY_COMPARE(m_runs, 1);
}

void TestHotkeysX11::firesWhateverLockIsOn_data()
{
    QTest::addColumn<QStringList>("locks");
    QTest::newRow("num lock") << QStringList{u"Num_Lock"_s};
    QTest::newRow("caps lock") << QStringList{u"Caps_Lock"_s};
    QTest::newRow("both") << QStringList{u"Num_Lock"_s, u"Caps_Lock"_s};
}

void TestHotkeysX11::firesWhateverLockIsOn()
{
    QFETCH(QStringList, locks);
    m_manager->install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)},
                       [this] { ++m_runs; });
    xdotool(QStringList{u"key"_s} + locks);
    // The locks toggle: pressing them again turns them off for the next test, also when this one fails.
    const auto restore = qScopeGuard([&locks] { QProcess::execute(u"xdotool"_s, QStringList{u"key"_s} + locks); });
    xdotool({u"key"_s, u"ctrl+alt+super+v"_s});
    QTRY_COMPARE(m_runs, 1);
    QTest::qWait(300);
    QCOMPARE(m_runs, 1);
}

void TestHotkeysX11::combinationOwnedByAnotherClientIsReported()
{
    int screen = 0;
    xcb_connection_t* other = xcb_connect(nullptr, &screen);
    QVERIFY(!xcb_connection_has_error(other));
    auto iterator = xcb_setup_roots_iterator(xcb_get_setup(other));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&iterator);
    const xcb_window_t root = iterator.data->root;
    xcb_generic_error_t* error = xcb_request_check(
        other, xcb_grab_key_checked(other, 0, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4, 55,
                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    QVERIFY(!error);

    HotkeyManager& manager = *m_manager;
    manager.install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V),
                     KeyCombo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K)},
                    [this] { ++m_runs; });
    QCOMPARE(manager.registeredIds(), (QList<HotkeyId>{{HotkeyManager::signature, 2}}));
    QTRY_COMPARE(logMessages(),
                 QStringList{u"hotkey: could not register Ctrl+Alt+Super+V (already taken by another program)"_s});
    QCOMPARE(m_registrar->registerHotkey({HotkeyManager::signature, 9},
                                         KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)),
             HotkeyRegistrar::Result::takenByAnotherProgram);

    // The other program keeps its key; Orvalin's second combination works.
    xdotool({u"key"_s, u"ctrl+shift+k"_s});
    QTRY_COMPARE(m_runs, 1);

    // Once the owner is gone the combination can be had.
    xcb_disconnect(other);
    QTest::qWait(100);
    manager.install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)},
                    [this] { ++m_runs; });
    QCOMPARE(manager.registeredIds().size(), 1);
    xdotool({u"key"_s, u"ctrl+alt+super+v"_s});
    QTRY_COMPARE(m_runs, 2);
}

void TestHotkeysX11::numLockMovedToAnotherModifier()
{
    // Some keymaps put Num Lock on Mod3 instead of Mod2; a change of the map while Orvalin runs must be followed.
    m_manager->install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)},
                       [this] { ++m_runs; });

    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(other));
    const auto restoreConnection = qScopeGuard([other] { xcb_disconnect(other); });
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> original{
        xcb_get_modifier_mapping_reply(other, xcb_get_modifier_mapping(other), nullptr), &std::free};
    QVERIFY(original);
    const int perModifier = original->keycodes_per_modifier;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(original.get());
    QList<xcb_keycode_t> moved(keys, keys + 8 * perModifier);
    // Num_Lock is X key 77 on the evdev keymap; mod2 is index 4, mod3 index 5.
    const qsizetype numLockSlot = moved.indexOf(77);
    QVERIFY(numLockSlot >= 4 * perModifier && numLockSlot < 5 * perModifier);
    const qsizetype mod3Slot = moved.indexOf(0, 5 * perModifier);
    QVERIFY(mod3Slot >= 5 * perModifier && mod3Slot < 6 * perModifier);
    moved[mod3Slot] = 77;
    moved[numLockSlot] = 0;

    const auto setMapping = [other, perModifier](const xcb_keycode_t* map) {
        std::free(xcb_set_modifier_mapping_reply(other, xcb_set_modifier_mapping(other, perModifier, map), nullptr));
    };
    setMapping(moved.constData());
    const auto restoreMapping = qScopeGuard([&] { setMapping(keys); });
    QTest::qWait(300);

    xdotool({u"key"_s, u"Num_Lock"_s});
    const auto restoreLock = qScopeGuard([] { QProcess::execute(u"xdotool"_s, {u"key"_s, u"Num_Lock"_s}); });
    xdotool({u"key"_s, u"ctrl+alt+super+v"_s});
    QTRY_COMPARE(m_runs, 1);
}

// What a change in Preferences costs: two combinations released and grabbed again in all lock states.
void TestHotkeysX11::benchmarkReinstall()
{
    HotkeyManager& manager = *m_manager;
    QBENCHMARK
    {
        manager.install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V),
                         KeyCombo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K)},
                        [this] { ++m_runs; });
    }
    QCOMPARE(manager.registeredIds().size(), 2);
}

QTEST_MAIN(TestHotkeysX11)
#include "tst_hotkeys_x11.moc"
