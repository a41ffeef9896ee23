// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HotkeyFormat.h"
#include "core/Settings.h"
#include "tests/support/FakePlatform.h"

#include <QtTest>

class TestHotkeyFormat final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void describe_data();
    void describe();
    void keyCodeToString_data();
    void keyCodeToString();
    void carbonModifiers_data();
    void carbonModifiers();
    void settingsDisplays_data();
    void settingsDisplays();
    void displaysFollowAssignments();
};

void TestHotkeyFormat::describe_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<QString>("expected");

    QTest::newRow("default") << 9u << 0x1900u << QStringLiteral("\u2303\u2325\u2318V");
    QTest::newRow("shift command return") << 36u << 0x300u << QStringLiteral("\u21E7\u2318\u21A9");
    QTest::newRow("unknown key") << 122u << 0x100u << QStringLiteral("\u2318key 122");
    QTest::newRow("all four in fixed order") << 1u << 0x1B00u << QStringLiteral("\u2303\u2325\u21E7\u2318S");
    QTest::newRow("control only") << 49u << 0x1000u << QStringLiteral("\u2303Space");
    QTest::newRow("option shift") << 53u << 0xA00u << QStringLiteral("\u2325\u21E7\u238B");
    QTest::newRow("no modifiers") << 0u << 0u << QStringLiteral("A");
    // Caps lock (0x400), the right-hand bits and anything above are not modifiers of a combination.
    QTest::newRow("other bits ignored") << 48u << (0x400u | 0x80u | 0x10000u | 0x100u)
                                        << QStringLiteral("\u2318\u21E5");
}

void TestHotkeyFormat::describe()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, expected);
    QCOMPARE(HotkeyFormat::describe(keyCode, modifiers), expected);
}

void TestHotkeyFormat::keyCodeToString_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<QString>("expected");

    const QList<std::pair<quint32, const char16_t*>> table{
        {0, u"A"},  {11, u"B"},     {8, u"C"},       {2, u"D"},       {14, u"E"},      {3, u"F"},  {5, u"G"},
        {4, u"H"},  {34, u"I"},     {38, u"J"},      {40, u"K"},      {37, u"L"},      {46, u"M"}, {45, u"N"},
        {31, u"O"}, {35, u"P"},     {12, u"Q"},      {15, u"R"},      {1, u"S"},       {17, u"T"}, {32, u"U"},
        {9, u"V"},  {13, u"W"},     {7, u"X"},       {16, u"Y"},      {6, u"Z"},       {29, u"0"}, {18, u"1"},
        {19, u"2"}, {20, u"3"},     {21, u"4"},      {23, u"5"},      {22, u"6"},      {26, u"7"}, {28, u"8"},
        {25, u"9"}, {49, u"Space"}, {36, u"\u21A9"}, {48, u"\u21E5"}, {53, u"\u238B"},
    };
    for (const auto& [code, text] : table)
        QTest::addRow("%u", code) << code << QString::fromUtf16(text);
    // Keys outside the table, including ones that exist on the keyboard.
    QTest::newRow("F1") << 122u << QStringLiteral("key 122");
    QTest::newRow("ISO section") << 10u << QStringLiteral("key 10");
    QTest::newRow("minus") << 27u << QStringLiteral("key 27");
    QTest::newRow("delete") << 51u << QStringLiteral("key 51");
    QTest::newRow("large") << 4294967295u << QStringLiteral("key 4294967295");
}

void TestHotkeyFormat::keyCodeToString()
{
    QFETCH(quint32, keyCode);
    QFETCH(QString, expected);
    QCOMPARE(HotkeyFormat::keyCodeToString(keyCode), expected);
}

void TestHotkeyFormat::carbonModifiers_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("flags");
    QTest::addColumn<quint32>("expected");

    QTest::newRow("none") << Qt::KeyboardModifiers() << 0u;
    QTest::newRow("control shift") << (Qt::ControlModifier | Qt::ShiftModifier) << 0x1200u;
    QTest::newRow("control") << Qt::KeyboardModifiers(Qt::ControlModifier) << 0x1000u;
    QTest::newRow("alt is option") << Qt::KeyboardModifiers(Qt::AltModifier) << 0x800u;
    QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0x200u;
    QTest::newRow("super is command") << Qt::KeyboardModifiers(Qt::MetaModifier) << 0x100u;
    QTest::newRow("default combination") << (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) << 0x1900u;
    QTest::newRow("keypad and group switch dropped")
        << (Qt::MetaModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier) << 0x100u;
    QTest::newRow("all four") << (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier)
                              << 0x1B00u;
}

void TestHotkeyFormat::carbonModifiers()
{
    QFETCH(Qt::KeyboardModifiers, flags);
    QFETCH(quint32, expected);
    QCOMPARE(HotkeyFormat::carbonModifiers(flags), expected);
}

void TestHotkeyFormat::settingsDisplays_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<bool>("secondarySet");
    QTest::addColumn<QString>("secondary");

    const QString notSet = QStringLiteral("Not set");
    QTest::newRow("first launch") << QVariantMap{} << QStringLiteral("\u2303\u2325\u2318V") << false << notSet;
    QTest::newRow("secondary without modifiers") << QVariantMap{{QStringLiteral("hotkey2KeyCode"), 40}}
                                                 << QStringLiteral("\u2303\u2325\u2318V") << false << notSet;
    QTest::newRow("secondary modifiers without key") << QVariantMap{{QStringLiteral("hotkey2Modifiers"), 0x300}}
                                                     << QStringLiteral("\u2303\u2325\u2318V") << false << notSet;
    QTest::newRow("both set") << QVariantMap{{QStringLiteral("hotkeyKeyCode"), 36},
                                             {QStringLiteral("hotkeyModifiers"), 0x300},
                                             {QStringLiteral("hotkey2KeyCode"), 40},
                                             {QStringLiteral("hotkey2Modifiers"), 0x1800}}
                              << QStringLiteral("\u21E7\u2318\u21A9") << true << QStringLiteral("\u2303\u2325K");
}

void TestHotkeyFormat::settingsDisplays()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QString, primary);
    QFETCH(bool, secondarySet);
    QFETCH(QString, secondary);

    FakePlatform platform(stored);
    const Settings& s = platform.settings();
    QCOMPARE(s.hotkeyDisplay(), primary);
    QCOMPARE(s.hotkey2IsSet(), secondarySet);
    QCOMPARE(s.hotkey2Display(), secondary);
}

void TestHotkeyFormat::displaysFollowAssignments()
{
    FakePlatform platform;
    Settings& s = platform.settings();
    s.setHotkey2({9, 0});
    QVERIFY(!s.hotkey2IsSet());
    QCOMPARE(s.hotkey2Display(), QStringLiteral("Not set"));
    s.setHotkey2({9, 0x200});
    QVERIFY(s.hotkey2IsSet());
    QCOMPARE(s.hotkey2Display(), QStringLiteral("\u21E7V"));
    s.setHotkey2({0, 0x200});
    QCOMPARE(s.hotkey2Display(), QStringLiteral("Not set"));
    s.setHotkey({122, 0x100});
    QCOMPARE(s.hotkeyDisplay(), QStringLiteral("\u2318key 122"));
}

QTEST_GUILESS_MAIN(TestHotkeyFormat)
#include "tst_hotkeyformat.moc"
