// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HotkeyManager.h"
#include "platform/fake/FakeHotkeyRegistrar.h"
#include "tests/support/FakePlatform.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using Combo = KeyCombo;

class TestHotkeyManager final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void registersEachCombinationWithItsPosition_data();
    void registersEachCombinationWithItsPosition();
    void installReplacesEverythingBefore();
    void uninstallRemovesAll();
    void pressRunsHandlerOnLaterTurn();
    void pressAfterUninstallRunsNothing();
    void eitherCombinationRunsTheSameHandler();
    void takenCombinationIsLoggedAndAbsent();

private:
    FakeHotkeyRegistrar* m_registrar = nullptr;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<HotkeyManager> m_manager;
};

void TestHotkeyManager::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_registrar = m_platform->hotkeys;
    m_manager = std::make_unique<HotkeyManager>(*m_registrar);
}

void TestHotkeyManager::cleanup()
{
    m_manager.reset();
}

void TestHotkeyManager::registersEachCombinationWithItsPosition_data()
{
    QTest::addColumn<QList<Combo>>("combos");
    QTest::addColumn<QStringList>("registrations");

    QTest::newRow("default") << QList<Combo>{KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier,
                                                      Qt::Key_V)}
                             << QStringList{u"register 514b5657/1 Ctrl+Alt+Meta+V"_s};
    QTest::newRow("two") << QList<Combo>{KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V),
                                         KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)}
                         << QStringList{u"register 514b5657/1 Ctrl+Alt+Meta+V"_s,
                                        u"register 514b5657/2 Shift+Meta+K"_s};
    // An absent primary keeps the secondary's number 2.
    QTest::newRow("primary key code 0")
        << QList<Combo>{KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key(0)),
                        KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)}
        << QStringList{u"register 514b5657/2 Shift+Meta+K"_s};
    QTest::newRow("primary without modifiers")
        << QList<Combo>{KeyCombo(Qt::Key_V), KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)}
        << QStringList{u"register 514b5657/2 Shift+Meta+K"_s};
    QTest::newRow("nothing usable") << QList<Combo>{KeyCombos::none} << QStringList{};
}

void TestHotkeyManager::registersEachCombinationWithItsPosition()
{
    QFETCH(QList<Combo>, combos);
    QFETCH(QStringList, registrations);

    m_manager->install(combos, [] {});
    QStringList expected{u"installPressHandler"_s};
    expected += registrations;
    QCOMPARE(m_registrar->calls(), expected);
    QCOMPARE(m_manager->registeredIds().size(), registrations.size());
    QCOMPARE(m_registrar->registrations().size(), registrations.size());
    QTest::qWait(20);
    QCOMPARE(logMessages(), QStringList());
}

void TestHotkeyManager::installReplacesEverythingBefore()
{
    HotkeyManager& manager = *m_manager;
    manager.install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V),
                     KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)},
                    [] {});
    m_registrar->clearCalls();
    manager.install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V),
                     KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)},
                    [] {});

    QCOMPARE(m_registrar->calls(),
             (QStringList{u"unregister 514b5657/1"_s, u"unregister 514b5657/2"_s, u"removePressHandler"_s,
                          u"installPressHandler"_s, u"register 514b5657/1 Ctrl+Alt+Meta+V"_s,
                          u"register 514b5657/2 Shift+Meta+K"_s}));
    // One handler, each combination once.
    QVERIFY(m_registrar->hasPressHandler());
    QCOMPARE(m_registrar->registrations(),
             (QList<FakeHotkeyRegistrar::Registration>{
                 {{HotkeyManager::signature, 1},
                  KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)},
                 {{HotkeyManager::signature, 2}, KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)}}));

    manager.install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)}, [] {});
    QCOMPARE(m_registrar->registrations().size(), 1);
    QVERIFY(!m_registrar->press(KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)));
}

void TestHotkeyManager::uninstallRemovesAll()
{
    HotkeyManager& manager = *m_manager;
    manager.install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)}, [] {});
    manager.uninstall();
    QVERIFY(m_registrar->registrations().isEmpty());
    QVERIFY(!m_registrar->hasPressHandler());
    QVERIFY(manager.registeredIds().isEmpty());
    m_registrar->clearCalls();
    // Nothing installed: nothing to remove.
    manager.uninstall();
    QCOMPARE(m_registrar->calls(), QStringList());
}

void TestHotkeyManager::pressRunsHandlerOnLaterTurn()
{
    int runs = 0;
    m_manager->install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)},
                       [&runs] { ++runs; });
    QVERIFY(m_registrar->press(KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)));
    QCOMPARE(runs, 0);
    QTRY_COMPARE(runs, 1);
    QTest::qWait(50);
    QCOMPARE(runs, 1);
}

void TestHotkeyManager::pressAfterUninstallRunsNothing()
{
    int runs = 0;
    HotkeyManager& manager = *m_manager;
    manager.install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)},
                    [&runs] { ++runs; });
    QVERIFY(m_registrar->press(KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)));
    // The press was queued, then everything went away before its turn.
    manager.uninstall();
    QTest::qWait(50);
    QCOMPARE(runs, 0);
}

void TestHotkeyManager::eitherCombinationRunsTheSameHandler()
{
    int runs = 0;
    m_manager->install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V),
                        KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)},
                       [&runs] { ++runs; });
    QVERIFY(m_registrar->press(KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)));
    QVERIFY(m_registrar->press(KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)));
    QTRY_COMPARE(runs, 2);
}

void TestHotkeyManager::takenCombinationIsLoggedAndAbsent()
{
    m_registrar->markTaken(KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V));
    int runs = 0;
    m_manager->install({KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V),
                        KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)},
                       [&runs] { ++runs; });
    QCOMPARE(m_manager->registeredIds(), (QList<HotkeyId>{{HotkeyManager::signature, 2}}));
    QTRY_COMPARE(logMessages(),
                 QStringList{u"hotkey: could not register Ctrl+Alt+Super+V (already taken by another program)"_s});
    QVERIFY(!m_registrar->press(KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_V)));
    QVERIFY(m_registrar->press(KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_K)));
    QTRY_COMPARE(runs, 1);
}

QTEST_MAIN(TestHotkeyManager)
#include "tst_hotkeymanager.moc"
