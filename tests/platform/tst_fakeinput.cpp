// SPDX-License-Identifier: GPL-3.0-or-later
//
// The paste through KWin's fake input, against a recorder in place of the compositor's object: what Orvalin
// tells KWin about itself, which keys go out in which order, and when they go out.
#include "core/AppInfo.h"
#include "platform/wayland/FakeInputKeyboard.h"
#include "platform/wayland/ShortcutHold.h"

#include <QMutex>
#include <QTest>

#include <atomic>
#include <future>
#include <memory>

namespace {
// Everything the route asked of the compositor, in order.
struct Recorder {
    QMutex mutex;
    QStringList requests;
    std::atomic<bool> connected = true;

    FakeInputKeyboard::Device device()
    {
        return {
            .authenticate =
                [this](const QString& application, const QString& reason) {
                    QMutexLocker lock(&mutex);
                    requests.append(QStringLiteral("authenticate ") + application +
                                    (reason.isEmpty() ? QString() : QStringLiteral(" <reason>")));
                },
            .key =
                [this](quint32 evdevCode, bool pressed) {
                    QMutexLocker lock(&mutex);
                    requests.append(QString::number(evdevCode) +
                                    (pressed ? QStringLiteral(" down") : QStringLiteral(" up")));
                },
            .flush = [this] { return connected.load(); },
        };
    }
    QStringList taken()
    {
        QMutexLocker lock(&mutex);
        return std::exchange(requests, {});
    }
};
} // namespace

class TestFakeInput final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void authenticatesFirst();
    void pasteKeys_data();
    void pasteKeys();
    void nothingTypedWithoutAKeyOrConnection();
    void pasteWaitsForTheShortcutsRelease();
    void noCompositorNoRoute();
};

void TestFakeInput::authenticatesFirst()
{
    Recorder recorder;
    FakeInputKeyboard keyboard(recorder.device(), nullptr);
    QCOMPARE(recorder.taken(),
             QStringList{QStringLiteral("authenticate ") + AppInfo::displayName + QStringLiteral(" <reason>")});
    QVERIFY(keyboard.isReady());
}

void TestFakeInput::pasteKeys_data()
{
    QTest::addColumn<quint16>("keyCode");
    QTest::addColumn<bool>("withShift");
    QTest::addColumn<QString>("keys");
    // evdev codes: 29 left Ctrl, 42 left Shift; an X key code is the evdev code plus 8.
    QTest::newRow("US layout") << quint16(55) << false << QStringLiteral("29 down, 47 down, 47 up, 29 up");
    QTest::newRow("terminal: Ctrl+Shift+V")
        << quint16(55) << true << QStringLiteral("29 down, 42 down, 47 down, 47 up, 42 up, 29 up");
    // On Dvorak the V is where US has the period: the layout's own key goes out, not the US one.
    QTest::newRow("Dvorak layout") << quint16(60) << false << QStringLiteral("29 down, 52 down, 52 up, 29 up");
}

void TestFakeInput::pasteKeys()
{
    QFETCH(quint16, keyCode);
    QFETCH(bool, withShift);
    QFETCH(QString, keys);
    Recorder recorder;
    FakeInputKeyboard keyboard(recorder.device(), std::make_shared<ShortcutHold>());
    recorder.taken();
    QVERIFY(keyboard.sendPasteShortcut(keyCode, withShift));
    QCOMPARE(recorder.taken().join(QStringLiteral(", ")), keys);
}

void TestFakeInput::nothingTypedWithoutAKeyOrConnection()
{
    Recorder recorder;
    FakeInputKeyboard keyboard(recorder.device(), nullptr);
    recorder.taken();
    // No key on the layout types "v".
    QVERIFY(!keyboard.sendPasteShortcut(0, false));
    QVERIFY(recorder.taken().isEmpty());
    // The compositor closed the connection (it refused this client, or it quit).
    recorder.connected = false;
    QVERIFY(!keyboard.isReady());
    QVERIFY(!keyboard.sendPasteShortcut(55, false));
    QVERIFY(recorder.taken().isEmpty());
}

void TestFakeInput::pasteWaitsForTheShortcutsRelease()
{
    Recorder recorder;
    const auto hold = std::make_shared<ShortcutHold>();
    FakeInputKeyboard keyboard(recorder.device(), hold);
    recorder.taken();
    hold->pressed();
    auto paste = std::async(std::launch::async, [&] { return keyboard.sendPasteShortcut(55, false); });
    // Ctrl+Alt+Super still down on the seat: a V now would reach the window as Ctrl+Alt+Super+V.
    QCOMPARE(paste.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    QVERIFY(recorder.taken().isEmpty());
    hold->released();
    QVERIFY(paste.get());
    QCOMPARE(recorder.taken().join(QStringLiteral(", ")), QStringLiteral("29 down, 47 down, 47 up, 29 up"));
}

void TestFakeInput::noCompositorNoRoute()
{
    QVERIFY(!FakeInputKeyboard::create(nullptr));
}

QTEST_GUILESS_MAIN(TestFakeInput)
#include "tst_fakeinput.moc"
