// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HotkeyFormat.h"
#include "preferences/HotkeyRecorder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// X key codes (evdev + 8) of the keys used below; the offscreen platform reports none, so the tests
// give them explicitly, as the X server does.
constexpr quint32 xKeyK = 45;
constexpr quint32 xKey1 = 10;
constexpr quint32 xKeyJ = 44;
constexpr quint32 xControlL = 37;

const Qt::KeyboardModifiers ctrlAltSuper = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
} // namespace

class HotkeyRecorderTest final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_edit = nullptr;

    // Delivers a key press the way the platform does: to the focused control, through the application.
    bool press(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
        QApplication::sendEvent(m_edit, &event);
        return event.isAccepted();
    }

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        m_window = std::make_unique<QWidget>();
        m_edit = new QLineEdit(m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_edit->setFocus();
    }

    void cleanup() { m_window.reset(); }

    void capturesTheFirstCombination_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<KeyCombo>("combo");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ctrl+alt+super+K") << int(Qt::Key_K) << ctrlAltSuper << xKeyK << u"k"_s
                                          << KeyCombo(ctrlAltSuper, Qt::Key_K) << u"Ctrl+Alt+Super+K"_s;
        // Qt reports the key the layout types, with Shift: the same on the desktop's own shortcut settings.
        QTest::newRow("shift+1") << int(Qt::Key_Exclam) << Qt::KeyboardModifiers(Qt::ShiftModifier) << xKey1 << u"!"_s
                                 << KeyCombo(Qt::ShiftModifier, Qt::Key_Exclam) << u"Shift+!"_s;
        QTest::newRow("alt+super+J") << int(Qt::Key_J) << (Qt::AltModifier | Qt::MetaModifier) << xKeyJ << u"j"_s
                                     << KeyCombo(Qt::AltModifier | Qt::MetaModifier, Qt::Key_J) << u"Alt+Super+J"_s;
        QTest::newRow("keypad flag ignored") << int(Qt::Key_K) << (Qt::ControlModifier | Qt::KeypadModifier) << xKeyK
                                             << QString() << KeyCombo(Qt::ControlModifier, Qt::Key_K) << u"Ctrl+K"_s;
        QTest::newRow("super+F5") << int(Qt::Key_F5) << Qt::KeyboardModifiers(Qt::MetaModifier) << 71u << QString()
                                  << KeyCombo(Qt::MetaModifier, Qt::Key_F5) << u"Super+F5"_s;
    }

    void capturesTheFirstCombination()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(QString, text);
        QFETCH(KeyCombo, combo);
        QFETCH(QString, shown);

        HotkeyRecorder recorder;
        QSignalSpy captured(&recorder, &HotkeyRecorder::captured);
        QSignalSpy active(&recorder, &HotkeyRecorder::activeChanged);
        recorder.setActive(true);
        QVERIFY(recorder.isMonitoring());

        press(key, modifiers, scanCode, text);
        QCOMPARE(m_edit->text(), QString()); // swallowed: the field never saw it
        // Reported on a later turn of the event loop, not while the key is being delivered.
        QCOMPARE(captured.size(), 0);
        QVERIFY(recorder.isActive());

        QTRY_COMPARE(captured.size(), 1);
        QCOMPARE(captured.first().at(0).value<KeyCombo>(), combo);
        QCOMPARE(HotkeyFormat::describe(combo), shown);
        QVERIFY(!recorder.isActive());
        QVERIFY(!recorder.isMonitoring());
        QCOMPARE(active.size(), 2);
        QCOMPARE(active.last().first().toBool(), false);
    }

    void keysWithoutModifierPassThrough()
    {
        HotkeyRecorder recorder;
        QSignalSpy captured(&recorder, &HotkeyRecorder::captured);
        recorder.setActive(true);
        press(Qt::Key_K, Qt::NoModifier, xKeyK, u"k"_s);
        press(Qt::Key_Escape, Qt::NoModifier, 9);
        press(Qt::Key_Return, Qt::NoModifier, 36);
        // Modifiers pressed on their own are not a combination yet.
        press(Qt::Key_Control, Qt::ControlModifier, xControlL);
        QTest::qWait(20);
        QCOMPARE(m_edit->text(), u"k"_s);
        QCOMPARE(captured.size(), 0);
        QVERIFY(recorder.isActive());
        QVERIFY(recorder.isMonitoring());

        press(Qt::Key_K, Qt::ControlModifier, xKeyK);
        QTRY_COMPARE(captured.size(), 1);
        QCOMPARE(captured.first().at(0).value<KeyCombo>(), KeyCombo(Qt::ControlModifier, Qt::Key_K));
    }

    void everyModifierAloneIsNotACombination_data()
    {
        QTest::addColumn<int>("key");
        for (int key :
             {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Meta, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Super_L,
              Qt::Key_Super_R, Qt::Key_Hyper_L, Qt::Key_Hyper_R, Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_ScrollLock})
            QTest::addRow("key 0x%x", key) << key;
    }

    void everyModifierAloneIsNotACombination()
    {
        QFETCH(int, key);
        HotkeyRecorder recorder;
        QSignalSpy captured(&recorder, &HotkeyRecorder::captured);
        recorder.setActive(true);
        // A key position that would be stored, so only the key itself decides.
        press(key, Qt::ControlModifier, xKeyK);
        QTest::qWait(20);
        QCOMPARE(captured.size(), 0);
        QVERIFY(recorder.isActive());
    }

    void secondComboBeforeTheReportIsAlsoTaken()
    {
        HotkeyRecorder recorder;
        QSignalSpy captured(&recorder, &HotkeyRecorder::captured);
        recorder.setActive(true);
        press(Qt::Key_K, Qt::ControlModifier, xKeyK);
        press(Qt::Key_J, Qt::ControlModifier, xKeyJ);
        QTRY_COMPARE(captured.size(), 2);
        QCOMPARE(captured.at(0).at(0).value<KeyCombo>().key(), Qt::Key_K);
        QCOMPARE(captured.at(1).at(0).value<KeyCombo>().key(), Qt::Key_J);
        QCOMPARE(m_edit->text(), QString());
    }

    void cancellingRemovesTheWatcher()
    {
        HotkeyRecorder recorder;
        QSignalSpy captured(&recorder, &HotkeyRecorder::captured);
        recorder.setActive(true);
        recorder.setActive(false);
        QVERIFY(!recorder.isMonitoring());
        press(Qt::Key_K, Qt::ShiftModifier, xKeyK, u"K"_s);
        QTest::qWait(20);
        QCOMPARE(captured.size(), 0);
        QCOMPARE(m_edit->text(), u"K"_s); // delivered as an ordinary key
    }

    void watchesOnlyWhileTheHostIsShown()
    {
        HotkeyRecorder recorder;
        QSignalSpy captured(&recorder, &HotkeyRecorder::captured);
        recorder.setActive(true);
        recorder.setAttached(false);
        QVERIFY(!recorder.isMonitoring());
        QVERIFY(recorder.isActive()); // the recording itself stays on
        press(Qt::Key_K, Qt::ShiftModifier, xKeyK, u"K"_s);
        QTest::qWait(20);
        QCOMPARE(captured.size(), 0);

        recorder.setAttached(true);
        QVERIFY(recorder.isMonitoring());
        press(Qt::Key_K, Qt::ShiftModifier, xKeyK, u"K"_s);
        QTRY_COMPARE(captured.size(), 1);
        QCOMPARE(m_edit->text(), u"K"_s);
    }

    void claimsTheShortcutOverride()
    {
        // A window shortcut for the same combination must not fire while recording.
        HotkeyRecorder recorder;
        recorder.setActive(true);
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier, xKeyK, 0, 0);
        override.ignore();
        QApplication::sendEvent(m_edit, &override);
        QVERIFY(override.isAccepted());
        QTest::qWait(20);
        QVERIFY(recorder.isActive()); // the key press that follows is the capture
    }

    void destroyingWhileRecordingRemovesTheWatcher()
    {
        auto recorder = std::make_unique<HotkeyRecorder>();
        recorder->setActive(true);
        recorder.reset();
        QVERIFY(press(Qt::Key_K, Qt::NoModifier, xKeyK, u"k"_s));
        QCOMPARE(m_edit->text(), u"k"_s);
    }
};

QTEST_MAIN(HotkeyRecorderTest)
#include "tst_hotkeyrecorder.moc"
