// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HotkeyFormat.h"
#include "core/Settings.h"
#include "tests/support/FakePlatform.h"

#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<KeyCombo>)

class TestHotkeyFormat final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shownAndStored_data();
    void shownAndStored();
    void unusableTextIsNoCombination_data();
    void unusableTextIsNoCombination();
    void legacyCodes_data();
    void legacyCodes();
    void oldSettingsAreRewrittenOnce_data();
    void oldSettingsAreRewrittenOnce();
    void oldAndNewDefaultsAgree();
    void settingsDisplays_data();
    void settingsDisplays();
    void displaysFollowAssignments();
};

namespace {
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers super = Qt::MetaModifier;
} // namespace

// What the user reads (the desktop's names, Super for Meta) and what the settings file keeps (Qt's portable text).
void TestHotkeyFormat::shownAndStored_data()
{
    QTest::addColumn<KeyCombo>("combo");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");

    QTest::newRow("default") << KeyCombo(ctrl | alt | super, Qt::Key_V) << u"Ctrl+Alt+Super+V"_s
                             << u"Ctrl+Alt+Meta+V"_s;
    QTest::newRow("shift super return") << KeyCombo(shift | super, Qt::Key_Return) << u"Shift+Super+Return"_s
                                        << u"Shift+Meta+Return"_s;
    QTest::newRow("all four in Qt's order")
        << KeyCombo(ctrl | alt | shift | super, Qt::Key_S) << u"Ctrl+Alt+Shift+Super+S"_s << u"Ctrl+Alt+Shift+Meta+S"_s;
    QTest::newRow("control space") << KeyCombo(ctrl, Qt::Key_Space) << u"Ctrl+Space"_s << u"Ctrl+Space"_s;
    QTest::newRow("alt shift escape") << KeyCombo(alt | shift, Qt::Key_Escape) << u"Alt+Shift+Esc"_s
                                      << u"Alt+Shift+Esc"_s;
    QTest::newRow("super F1") << KeyCombo(super, Qt::Key_F1) << u"Super+F1"_s << u"Meta+F1"_s;
    QTest::newRow("digit") << KeyCombo(ctrl | shift, Qt::Key_7) << u"Ctrl+Shift+7"_s << u"Ctrl+Shift+7"_s;
    QTest::newRow("the plus key") << KeyCombo(ctrl, Qt::Key_Plus) << u"Ctrl++"_s << u"Ctrl++"_s;
}

void TestHotkeyFormat::shownAndStored()
{
    QFETCH(KeyCombo, combo);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QCOMPARE(HotkeyFormat::describe(combo), shown);
    QCOMPARE(HotkeyFormat::portableText(combo), stored);
    QCOMPARE(HotkeyFormat::fromPortableText(stored), std::optional<KeyCombo>(combo));
}

void TestHotkeyFormat::unusableTextIsNoCombination_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("a key without a modifier") << u"V"_s;
    QTest::newRow("two combinations") << u"Ctrl+V, Ctrl+B"_s;
    QTest::newRow("not a key") << u"Ctrl+Banana"_s;
    QTest::newRow("modifier alone") << u"Ctrl+"_s;
    QTest::newRow("keypad flag") << u"Ctrl+Num+5"_s;
}

void TestHotkeyFormat::unusableTextIsNoCombination()
{
    QFETCH(QString, text);
    QCOMPARE(HotkeyFormat::fromPortableText(text), std::nullopt);
}

// Settings files of earlier versions: the US position's virtual key code and the modifier bits.
void TestHotkeyFormat::legacyCodes_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<QString>("stored");

    const QList<std::pair<quint32, const char16_t*>> keys{
        {0, u"A"},  {11, u"B"}, {8, u"C"},  {2, u"D"},  {14, u"E"},     {3, u"F"},       {5, u"G"},    {4, u"H"},
        {34, u"I"}, {38, u"J"}, {40, u"K"}, {37, u"L"}, {46, u"M"},     {45, u"N"},      {31, u"O"},   {35, u"P"},
        {12, u"Q"}, {15, u"R"}, {1, u"S"},  {17, u"T"}, {32, u"U"},     {9, u"V"},       {13, u"W"},   {7, u"X"},
        {16, u"Y"}, {6, u"Z"},  {29, u"0"}, {18, u"1"}, {19, u"2"},     {20, u"3"},      {21, u"4"},   {23, u"5"},
        {22, u"6"}, {26, u"7"}, {28, u"8"}, {25, u"9"}, {49, u"Space"}, {36, u"Return"}, {48, u"Tab"}, {53, u"Esc"},
    };
    for (const auto& [code, key] : keys)
        QTest::addRow("key %u", code) << code << 0x1000u << u"Ctrl+"_s + QString::fromUtf16(key);
    QTest::newRow("control") << 9u << 0x1000u << u"Ctrl+V"_s;
    QTest::newRow("option is Alt") << 9u << 0x800u << u"Alt+V"_s;
    QTest::newRow("shift") << 9u << 0x200u << u"Shift+V"_s;
    QTest::newRow("command is Super") << 9u << 0x100u << u"Meta+V"_s;
    QTest::newRow("the old default") << 9u << 0x1900u << u"Ctrl+Alt+Meta+V"_s;
    QTest::newRow("all four") << 1u << 0x1B00u << u"Ctrl+Alt+Shift+Meta+S"_s;
    // Caps Lock (0x400), the right-hand bits and anything above were never modifiers of a combination.
    QTest::newRow("other bits dropped") << 48u << (0x400u | 0x80u | 0x10000u | 0x100u) << u"Meta+Tab"_s;
    QTest::newRow("no modifier") << 9u << 0u << QString();
    QTest::newRow("only other bits") << 9u << 0x400u << QString();
    QTest::newRow("a key never recorded") << 122u << 0x100u << QString();
    QTest::newRow("large") << 4294967295u << 0x1000u << QString();
}

void TestHotkeyFormat::legacyCodes()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, stored);
    const std::optional<KeyCombo> combo = HotkeyFormat::fromLegacyCodes(keyCode, modifiers);
    QCOMPARE(combo ? HotkeyFormat::portableText(*combo) : QString(), stored);
}

// Both hotkeys of an old file are read once and written back as text; the old keys are gone afterwards.
void TestHotkeyFormat::oldSettingsAreRewrittenOnce_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QVariantMap>("rewritten");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("secondary");

    QTest::newRow("both hotkeys") << QVariantMap{{u"hotkeyKeyCode"_s, 36},
                                                 {u"hotkeyModifiers"_s, 0x300},
                                                 {u"hotkey2KeyCode"_s, 40},
                                                 {u"hotkey2Modifiers"_s, 0x1800}}
                                  << QVariantMap{{u"hotkey"_s, u"Shift+Meta+Return"_s}, {u"hotkey2"_s, u"Ctrl+Alt+K"_s}}
                                  << u"Shift+Super+Return"_s << u"Ctrl+Alt+K"_s;
    // The INI file gives numbers back as text.
    QTest::newRow("as the INI file reads")
        << QVariantMap{{u"hotkeyKeyCode"_s, u"11"_s}, {u"hotkeyModifiers"_s, u"6400"_s}}
        << QVariantMap{{u"hotkey"_s, u"Ctrl+Alt+Meta+B"_s}} << u"Ctrl+Alt+Super+B"_s << u"Not set"_s;
    QTest::newRow("secondary only") << QVariantMap{{u"hotkey2KeyCode"_s, 11}, {u"hotkey2Modifiers"_s, 0x1900}}
                                    << QVariantMap{{u"hotkey2"_s, u"Ctrl+Alt+Meta+B"_s}} << u"Ctrl+Alt+Super+V"_s
                                    << u"Ctrl+Alt+Super+B"_s;
    // A half or an unknown key was no combination then either: it is written as none.
    QTest::newRow("secondary without modifiers")
        << QVariantMap{{u"hotkey2KeyCode"_s, 40}} << QVariantMap{{u"hotkey2"_s, QString()}} << u"Ctrl+Alt+Super+V"_s
        << u"Not set"_s;
    QTest::newRow("primary with a 0 half takes the default's")
        << QVariantMap{{u"hotkeyKeyCode"_s, 12}, {u"hotkeyModifiers"_s, 0}}
        << QVariantMap{{u"hotkey"_s, u"Ctrl+Alt+Meta+Q"_s}} << u"Ctrl+Alt+Super+Q"_s << u"Not set"_s;
    QTest::newRow("primary of an unknown key")
        << QVariantMap{{u"hotkeyKeyCode"_s, 122}, {u"hotkeyModifiers"_s, 0x100}}
        << QVariantMap{{u"hotkey"_s, QString()}} << u"Ctrl+Alt+Super+V"_s << u"Not set"_s;
    // Today's form wins over leftovers of the old one, which are left alone.
    QTest::newRow("already rewritten")
        << QVariantMap{{u"hotkey"_s, u"Ctrl+Shift+J"_s}, {u"hotkeyKeyCode"_s, 9}, {u"hotkeyModifiers"_s, 0x1900}}
        << QVariantMap{{u"hotkey"_s, u"Ctrl+Shift+J"_s}, {u"hotkeyKeyCode"_s, 9}, {u"hotkeyModifiers"_s, 0x1900}}
        << u"Ctrl+Shift+J"_s << u"Not set"_s;
}

void TestHotkeyFormat::oldSettingsAreRewrittenOnce()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QVariantMap, rewritten);
    QFETCH(QString, primary);
    QFETCH(QString, secondary);
    FakePlatform platform(stored);
    QCOMPARE(platform.settings().hotkeyDisplay(), primary);
    QCOMPARE(platform.settings().hotkey2Display(), secondary);
    QCOMPARE(platform.defaults->values(), rewritten);
    // Read again, the rewritten file gives the same combinations and is not written again.
    FakePlatform again(rewritten);
    QCOMPARE(again.settings().hotkeyDisplay(), primary);
    QCOMPARE(again.settings().hotkey2Display(), secondary);
    QCOMPARE(again.defaults->values(), rewritten);
}

void TestHotkeyFormat::oldAndNewDefaultsAgree()
{
    // The old default (key code 9, Ctrl+Option+Command) is today's default, so a file that held it and a file
    // that holds nothing read the same.
    QCOMPARE(HotkeyFormat::fromLegacyCodes(9, 0x1900), std::optional<KeyCombo>(Settings::defaultHotkey));
    FakePlatform fresh;
    QCOMPARE(fresh.settings().hotkey(), Settings::defaultHotkey);
    QCOMPARE(HotkeyFormat::portableText(Settings::defaultHotkey), u"Ctrl+Alt+Meta+V"_s);
    QCOMPARE(fresh.settings().hotkeyDisplay(), u"Ctrl+Alt+Super+V"_s);
    QVERIFY(fresh.defaults->values().isEmpty());
}

void TestHotkeyFormat::settingsDisplays_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<bool>("secondarySet");
    QTest::addColumn<QString>("secondary");

    const QString notSet = u"Not set"_s;
    QTest::newRow("first launch") << QVariantMap{} << u"Ctrl+Alt+Super+V"_s << false << notSet;
    QTest::newRow("secondary empty") << QVariantMap{{u"hotkey2"_s, QString()}} << u"Ctrl+Alt+Super+V"_s << false
                                     << notSet;
    QTest::newRow("unusable primary is the default")
        << QVariantMap{{u"hotkey"_s, u"V"_s}} << u"Ctrl+Alt+Super+V"_s << false << notSet;
    QTest::newRow("both set") << QVariantMap{{u"hotkey"_s, u"Shift+Meta+Return"_s}, {u"hotkey2"_s, u"Ctrl+Alt+K"_s}}
                              << u"Shift+Super+Return"_s << true << u"Ctrl+Alt+K"_s;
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
    s.setHotkey2(KeyCombo(Qt::Key_V));
    QVERIFY(!s.hotkey2IsSet());
    QCOMPARE(s.hotkey2Display(), u"Not set"_s);
    QCOMPARE(platform.defaults->values().value(u"hotkey2"_s), QVariant(QString()));
    s.setHotkey2(KeyCombo(shift, Qt::Key_V));
    QVERIFY(s.hotkey2IsSet());
    QCOMPARE(s.hotkey2Display(), u"Shift+V"_s);
    QCOMPARE(platform.defaults->values().value(u"hotkey2"_s), QVariant(u"Shift+V"_s));
    s.setHotkey2(KeyCombos::none);
    QCOMPARE(s.hotkey2Display(), u"Not set"_s);
    s.setHotkey(KeyCombo(super, Qt::Key_F1));
    QCOMPARE(s.hotkeyDisplay(), u"Super+F1"_s);
    QCOMPARE(platform.defaults->values().value(u"hotkey"_s), QVariant(u"Meta+F1"_s));
}

QTEST_MAIN(TestHotkeyFormat)
#include "tst_hotkeyformat.moc"
