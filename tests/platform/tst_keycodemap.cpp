// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HotkeyFormat.h"
#include "platform/KeyCodeMap.h"

#include <QSet>
#include <QtTest>

class TestKeyCodeMap final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void positions_data();
    void positions();
    void roundTripsBothWays();
    void everyNamedKeyIsMapped();
    void unmapped_data();
    void unmapped();
};

void TestKeyCodeMap::positions_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("xKeyCode");

    // X key codes of the evdev keymap that Xorg and Xvfb use.
    QTest::newRow("V") << 9u << 55u;
    QTest::newRow("A") << 0u << 38u;
    QTest::newRow("K") << 40u << 45u;
    QTest::newRow("Q") << 12u << 24u;
    QTest::newRow("Z") << 6u << 52u;
    QTest::newRow("M") << 46u << 58u;
    QTest::newRow("1") << 18u << 10u;
    QTest::newRow("5") << 23u << 14u;
    QTest::newRow("6") << 22u << 15u;
    QTest::newRow("0") << 29u << 19u;
    QTest::newRow("minus") << 27u << 20u;
    QTest::newRow("equal") << 24u << 21u;
    QTest::newRow("left bracket") << 33u << 34u;
    QTest::newRow("semicolon") << 41u << 47u;
    QTest::newRow("grave") << 50u << 49u;
    QTest::newRow("slash") << 44u << 61u;
    QTest::newRow("return") << 36u << 36u;
    QTest::newRow("tab") << 48u << 23u;
    QTest::newRow("space") << 49u << 65u;
    QTest::newRow("backspace") << 51u << 22u;
    QTest::newRow("escape") << 53u << 9u;
    QTest::newRow("forward delete") << 117u << 119u;
    QTest::newRow("F1") << 122u << 67u;
    QTest::newRow("F5") << 96u << 71u;
    QTest::newRow("F10") << 109u << 76u;
    QTest::newRow("F12") << 111u << 96u;
    QTest::newRow("left") << 123u << 113u;
    QTest::newRow("right") << 124u << 114u;
    QTest::newRow("down") << 125u << 116u;
    QTest::newRow("up") << 126u << 111u;
    QTest::newRow("home") << 115u << 110u;
    QTest::newRow("page down") << 121u << 117u;
    QTest::newRow("keypad enter") << 76u << 104u;
    QTest::newRow("keypad 7") << 89u << 79u;
}

void TestKeyCodeMap::positions()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, xKeyCode);
    QCOMPARE(KeyCodeMap::toX(keyCode), std::optional<quint32>(xKeyCode));
    QCOMPARE(KeyCodeMap::fromX(xKeyCode), std::optional<quint32>(keyCode));
}

void TestKeyCodeMap::roundTripsBothWays()
{
    const QList<quint32> codes = KeyCodeMap::mappedKeyCodes();
    QVERIFY(codes.size() > 90);
    QSet<quint32> xCodes;
    for (const quint32 code : codes) {
        const auto x = KeyCodeMap::toX(code);
        QVERIFY2(x, qPrintable(QString::number(code)));
        // X key codes are 8 bits, and below 8 there are none.
        QVERIFY(*x >= 8 && *x <= 255);
        QVERIFY2(!xCodes.contains(*x), qPrintable(QStringLiteral("two keys on X code ") + QString::number(*x)));
        xCodes.insert(*x);
        QCOMPARE(KeyCodeMap::fromX(*x), std::optional<quint32>(code));
    }
    for (quint32 x = 0; x < 256; ++x) {
        if (const auto code = KeyCodeMap::fromX(x))
            QCOMPARE(KeyCodeMap::toX(*code), std::optional<quint32>(x));
    }
}

void TestKeyCodeMap::everyNamedKeyIsMapped()
{
    // Every key the menu can name must also be a key the hotkey can be grabbed on.
    for (quint32 code = 0; code < 128; ++code) {
        if (HotkeyFormat::keyCodeToString(code).startsWith(QStringLiteral("key ")))
            continue;
        QVERIFY2(KeyCodeMap::toX(code), qPrintable(HotkeyFormat::keyCodeToString(code)));
    }
}

void TestKeyCodeMap::unmapped_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::newRow("command") << 55u;
    QTest::newRow("shift") << 56u;
    QTest::newRow("control") << 59u;
    QTest::newRow("function") << 63u;
    QTest::newRow("beyond the keyboard") << 128u;
    QTest::newRow("huge") << 4294967295u;
}

void TestKeyCodeMap::unmapped()
{
    QFETCH(quint32, keyCode);
    QCOMPARE(KeyCodeMap::toX(keyCode), std::nullopt);
}

QTEST_GUILESS_MAIN(TestKeyCodeMap)
#include "tst_keycodemap.moc"
