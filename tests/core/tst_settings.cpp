// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"
#include "tests/support/FakePlatform.h"

#include <QtTest>

class TestSettings final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstLaunchDefaults();
};

void TestSettings::firstLaunchDefaults()
{
    FakePlatform platform;
    Settings& s = Settings::shared();
    QCOMPARE(s.hotkeyKeyCode(), 9u);
    QCOMPARE(s.hotkeyModifiers(), 0x1900u);
    QCOMPARE(s.hotkey2KeyCode(), 0u);
    QCOMPARE(s.displayTemplate(), QStringLiteral("{key} - {TYPE} - {summary}"));
    QCOMPARE(s.confluenceTemplate(), QStringLiteral("{title} \u2014 {space}"));
    QCOMPARE(s.pasteFormat(), PasteFormat::richLink);
    QCOMPARE(s.accountPasteFormat(), PasteFormat::urlOnly);
    QVERIFY(s.restoreClipboardAfterPaste());
    QCOMPARE(s.commentEmoji(), QStringLiteral("\U0001F4AC"));
    QCOMPARE(s.typeEmojiMappings(), Settings::defaultTypeEmojiMappings());
    QVERIFY(!s.tokenSavedAt());
    QVERIFY(!s.tokenIsAging());
    QCOMPARE(platform.defaults->writeCount(), 0);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
