// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HotkeyInstall.h"
#include "app/HotkeyManager.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "platform/fake/FakeHotkeyRegistrar.h"
#include "platform/fake/FakeNotifier.h"
#include "tests/support/FakePlatform.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestHotkeyInstall final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void installsConfiguredCombinations_data();
    void installsConfiguredCombinations();
    void pressRunsEnrichmentWithPaste();
    void clearingSecondaryLeavesPrimary();
    void reinstallRenamesFirstMenuItem();
    void reinstallWithoutMenuItems();

private:
    /// What a press does here: the line the pipeline writes first.
    static void onPress() { ::log(u"enrich: triggered (pasteAfter=true)"_s); }

    std::unique_ptr<FakePlatform> m_platform;
    FakeHotkeyRegistrar* m_registrar = nullptr;
    std::unique_ptr<HotkeyManager> m_manager;
};

void TestHotkeyInstall::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_registrar = m_platform->hotkeys;
    m_manager = std::make_unique<HotkeyManager>(*m_registrar);
}

void TestHotkeyInstall::cleanup()
{
    m_manager.reset();
}

void TestHotkeyInstall::installsConfiguredCombinations_data()
{
    QTest::addColumn<KeyCombo>("combo2");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QStringList>("registrations");

    const QString primary = u"register 514b5657/1 Ctrl+Alt+Meta+V"_s;
    QTest::newRow("defaults") << KeyCombos::none << u"hotkey: installing 1 combo(s)"_s << QStringList{primary};
    QTest::newRow("secondary") << KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)
                               << u"hotkey: installing 2 combo(s)"_s
                               << QStringList{primary, u"register 514b5657/2 Shift+Meta+K"_s};
    QTest::newRow("secondary without modifiers")
        << KeyCombo(Qt::Key_K) << u"hotkey: installing 1 combo(s)"_s << QStringList{primary};
    QTest::newRow("secondary without key") << KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key(0))
                                           << u"hotkey: installing 1 combo(s)"_s << QStringList{primary};
}

void TestHotkeyInstall::installsConfiguredCombinations()
{
    QFETCH(KeyCombo, combo2);
    QFETCH(QString, logLine);
    QFETCH(QStringList, registrations);

    m_platform->settings().setHotkey2(combo2);
    HotkeyInstall::installHotkey(*m_manager, m_platform->settings(), onPress);
    QStringList expected{u"installPressHandler"_s};
    expected += registrations;
    QCOMPARE(m_registrar->calls(), expected);
    QTRY_COMPARE(logMessages(), QStringList{logLine});

    // Installing again replaces, never adds.
    HotkeyInstall::installHotkey(*m_manager, m_platform->settings(), onPress);
    QCOMPARE(m_registrar->handlerInstalls(), 2);
    QVERIFY(m_registrar->hasPressHandler());
    QCOMPARE(m_registrar->registrations().size(), registrations.size());
}

void TestHotkeyInstall::pressRunsEnrichmentWithPaste()
{
    m_platform->settings().setHotkey2(KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K));
    HotkeyInstall::installHotkey(*m_manager, m_platform->settings(), onPress);
    QTRY_COMPARE(logMessages().size(), 1);
    QVERIFY(m_registrar->press(KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)));
    // Deferred: nothing of the pipeline has run inside the press.
    QCOMPARE(logMessages().size(), 1);
    QTRY_VERIFY(logMessages().contains(u"enrich: triggered (pasteAfter=true)"_s));
    QCOMPARE(logMessages().at(1), u"enrich: triggered (pasteAfter=true)"_s);
}

void TestHotkeyInstall::clearingSecondaryLeavesPrimary()
{
    Settings& settings = m_platform->settings();
    settings.setHotkey2(KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K));
    HotkeyInstall::installHotkey(*m_manager, m_platform->settings(), onPress);
    settings.setHotkey2(KeyCombos::none);
    HotkeyInstall::reinstallHotkey(*m_manager, m_platform->settings(), onPress, nullptr);
    QCOMPARE(m_registrar->registrations(),
             (QList<FakeHotkeyRegistrar::Registration>{{{HotkeyManager::signature, 1}, Settings::defaultHotkey}}));
    QTRY_COMPARE(logMessages(), (QStringList{u"hotkey: installing 2 combo(s)"_s, u"hotkey: installing 1 combo(s)"_s}));
}

void TestHotkeyInstall::reinstallRenamesFirstMenuItem()
{
    QMenu menu;
    menu.addAction(HotkeyInstall::enrichAndPasteMenuText(m_platform->settings().hotkeyDisplay()));
    menu.addAction(u"Enrich Clipboard Only"_s);
    QCOMPARE(menu.actions().first()->iconText(), u"Enrich & Paste (Ctrl+Alt+Super+V)"_s);

    m_platform->settings().setHotkey(KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_Return));
    m_platform->settings().setHotkey2(KeyCombo(Qt::ControlModifier, Qt::Key_K));
    HotkeyInstall::reinstallHotkey(*m_manager, m_platform->settings(), onPress, &menu);

    QCOMPARE(menu.actions().first()->text(), u"Enrich && Paste (Shift+Super+Return)"_s);
    // What the menu shows: "&&" is one ampersand, and the secondary combination never appears.
    QCOMPARE(menu.actions().first()->iconText(), u"Enrich & Paste (Shift+Super+Return)"_s);
    QCOMPARE(menu.actions().at(1)->text(), u"Enrich Clipboard Only"_s);
    QCOMPARE(m_registrar->registrations().size(), 2);
}

void TestHotkeyInstall::reinstallWithoutMenuItems()
{
    QMenu menu;
    HotkeyInstall::reinstallHotkey(*m_manager, m_platform->settings(), onPress, &menu);
    QVERIFY(menu.actions().isEmpty());
    QCOMPARE(m_registrar->registrations().size(), 1);
}

QTEST_MAIN(TestHotkeyInstall)
#include "tst_hotkeyinstall.moc"
