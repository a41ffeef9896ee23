// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"
#include "preferences/AccountTab.h"
#include "preferences/ExampleLabel.h"
#include "preferences/GeneralTab.h"
#include "preferences/HotkeyRecorder.h"
#include "preferences/JiraPreviewState.h"
#include "preferences/PreferencesContext.h"
#include "preferences/PreferencesView.h"
#include "preferences/SegmentedControl.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/PreferencesDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Enrichment::StyledRun;

namespace {
const QString exampleSite = u"https://your-team.atlassian.net"_s;
} // namespace

class PreferencesViewTest final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakePlatform> m_platform;
    RecordingPreferencesHost m_delegate;
    FakeLoginItem m_loginItem;
    std::unique_ptr<PreferencesView> m_view;

    template <class T> T* find(const QString& name) const { return m_view->findChild<T*>(name); }

    void open()
    {
        m_view = std::make_unique<PreferencesView>(preferencesContext(*m_platform, m_delegate, &m_loginItem));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    void clickSegment(SegmentedControl* control, int index)
    {
        QTest::mouseClick(control->segment(index), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        m_platform = std::make_unique<FakePlatform>();
        m_delegate.reinstalls = 0;
        m_loginItem.enabled = false;
        m_loginItem.refuses = false;
        m_loginItem.requests.clear();
    }

    void cleanup() { m_view.reset(); }

    // --- frame ---

    void opensOnGeneral()
    {
        open();
        QCOMPARE(m_view->size(), QSize(720, 520));
        QCOMPARE(m_view->selectedTab(), PreferencesTab::general);
        QVERIFY(m_view->tabWidget(PreferencesTab::general)->isVisible());
        QVERIFY(!m_view->tabWidget(PreferencesTab::account)->isVisible());
        // What a screen reader is told: a named list of the five tabs, General marked selected.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_view->sidebar());
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), u"Settings sections"_s);
        QCOMPARE(list->childCount(), 5);
        QStringList titles;
        QList<bool> selected;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* row = list->child(i);
            QCOMPARE(row->role(), QAccessible::ListItem);
            titles.append(row->text(QAccessible::Name));
            selected.append(row->state().selected);
        }
        QCOMPARE(titles, (QStringList{u"General"_s, u"Jira"_s, u"Confluence"_s, u"ID Links"_s, u"Connection"_s}));
        QCOMPARE(selected, (QList<bool>{true, false, false, false, false}));
    }

    // The detail pane opens at the top of every tab, and its scroll bar says so: the drawn handle starts at the
    // top of the track and leaves the bottom clear, however the tab came into view.
    void detailPaneStartsAtTheTop()
    {
        open();
        const QColor window = m_view->palette().color(QPalette::Window);
        for (PreferencesTab tab : {PreferencesTab::general, PreferencesTab::jira, PreferencesTab::confluence,
                                   PreferencesTab::account, PreferencesTab::connection, PreferencesTab::general}) {
            m_view->setSelectedTab(tab);
            auto* scroll = find<QScrollArea>(PreferencesTabs::identifier(tab) + u"ScrollArea"_s);
            QVERIFY(scroll);
            QTRY_VERIFY(scroll->isVisible());
            QScrollBar* bar = scroll->verticalScrollBar();
            QCOMPARE(bar->value(), 0);
            QCOMPARE(scroll->widget()->pos(), QPoint(0, 0));
            if (bar->maximum() == 0 || !bar->isVisible())
                continue;
            // Grabbed through the pane, so the clear track shows what lies behind it.
            const QImage image = scroll->grab(QRect(bar->mapTo(scroll, QPoint(0, 0)), bar->size())).toImage();
            QList<int> painted;
            for (int y = 0; y < image.height(); ++y) {
                if (qAbs(image.pixelColor(image.width() / 2, y).lightness() - window.lightness()) > 24)
                    painted.append(y);
            }
            QVERIFY2(!painted.isEmpty(), qPrintable(PreferencesTabs::identifier(tab)));
            QVERIFY2(painted.constFirst() <= 6, qPrintable(PreferencesTabs::identifier(tab)));
            QVERIFY2(painted.constLast() < image.height() - 12, qPrintable(PreferencesTabs::identifier(tab)));
        }
    }

    void wholeRowSelects()
    {
        open();
        QListWidget* sidebar = m_view->sidebar();
        const QRect row = sidebar->visualItemRect(sidebar->item(3));
        // Far right of the row, away from the icon and the title.
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 3, row.center().y()));
        QCOMPARE(m_view->selectedTab(), PreferencesTab::account);
        QVERIFY(sidebar->item(3)->isSelected());
        QVERIFY(!sidebar->item(0)->isSelected());
        QVERIFY(m_view->tabWidget(PreferencesTab::account)->isVisible());
        QVERIFY(!m_view->tabWidget(PreferencesTab::general)->isVisible());
    }

    void arrowKeysInTheSidebarChangeTheTab()
    {
        open();
        QListWidget* sidebar = m_view->sidebar();
        sidebar->setFocus(Qt::TabFocusReason);
        QSignalSpy changes(m_view.get(), &PreferencesView::selectedTabChanged);
        QTest::keyClick(sidebar, Qt::Key_Down);
        QCOMPARE(m_view->selectedTab(), PreferencesTab::jira);
        QTest::keyClick(sidebar, Qt::Key_End);
        QCOMPARE(m_view->selectedTab(), PreferencesTab::connection);
        QVERIFY(m_view->tabWidget(PreferencesTab::connection)->isVisible());
        QTest::keyClick(sidebar, Qt::Key_Up);
        QCOMPARE(m_view->selectedTab(), PreferencesTab::account);
        QCOMPARE(changes.count(), 3);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(sidebar);
        QVERIFY(list->child(3)->state().selected);
        QVERIFY(!list->child(0)->state().selected);
    }

    void viewStateSurvivesTabSwitchesAndClosing()
    {
        open();
        auto* base = find<QLineEdit>(u"accountBaseURLLineEdit"_s);
        m_view->setSelectedTab(PreferencesTab::account);
        QTest::keyClicks(base, u"https://db.example.org/x"_s);
        auto* scroll = find<QScrollArea>(u"generalScrollArea"_s);
        m_view->jiraPreview()->setPreviewTicket(PreviewTicket{u"XY-7"_s, u"Task"_s, u"Ship it"_s, std::nullopt});

        m_view->setSelectedTab(PreferencesTab::general);
        m_view->setSelectedTab(PreferencesTab::jira);
        m_view->close();
        m_view->show();
        m_view->setSelectedTab(PreferencesTab::account);

        QCOMPARE(m_view->selectedTab(), PreferencesTab::account);
        QCOMPARE(find<QLineEdit>(u"accountBaseURLLineEdit"_s), base);
        QCOMPARE(base->text(), u"https://db.example.org/x"_s);
        QCOMPARE(find<QScrollArea>(u"generalScrollArea"_s), scroll);
        QCOMPARE(m_view->jiraPreview()->previewTicket()->key, u"XY-7"_s);
    }

    // --- General tab ---

    void hotkeyButtonsShowTheCombinations()
    {
        open();
        auto* primary = find<QPushButton>(u"primaryHotkeyButton"_s);
        auto* secondary = find<QPushButton>(u"secondaryHotkeyButton"_s);
        auto* clear = find<QPushButton>(u"clearHotkeyButton"_s);
        QCOMPARE(primary->text(), u"⌃⌥⌘V"_s);
        QCOMPARE(secondary->text(), u"Not set"_s);
        QVERIFY(!clear->isVisible());
        QCOMPARE(primary->toolTip(), u"Click, then press the key combination you want to use."_s);
        QCOMPARE(find<QPushButton>(u"resetHotkeyButton"_s)->toolTip(), u"Reset to ⌃⌥⌘V (the default hotkey)."_s);

        m_platform->settings().setHotkey2({40, ModifierMask::shift});
        QCOMPARE(secondary->text(), u"⇧K"_s);
        QVERIFY(clear->isVisible());
    }

    void recordingAHotkeyStoresItAndReinstalls()
    {
        open();
        auto* primary = find<QPushButton>(u"primaryHotkeyButton"_s);
        auto* tab = qobject_cast<GeneralTab*>(m_view->tabWidget(PreferencesTab::general));
        QTest::mouseClick(primary, Qt::LeftButton);
        QCOMPARE(primary->text(), u"Press keys…"_s);
        QVERIFY(tab->primaryRecorder()->isMonitoring());

        QKeyEvent press(QEvent::KeyPress, Qt::Key_J, Qt::AltModifier | Qt::MetaModifier, 44, 0, 0, u"j"_s);
        QApplication::sendEvent(primary, &press);
        QTRY_COMPARE(m_platform->settings().hotkey(), (KeyCombo{38, ModifierMask::option | ModifierMask::command}));
        QCOMPARE(m_delegate.reinstalls, 1);
        QCOMPARE(primary->text(), u"⌥⌘J"_s);
        QVERIFY(!tab->primaryRecorder()->isActive());
        QVERIFY(!tab->primaryRecorder()->isMonitoring());
    }

    // A desktop that gives programs no global hotkeys: the tab names the command the desktop's binding runs.
    void desktopBindingLineOnlyWhereNeeded()
    {
        open();
        QVERIFY(!m_view->findChild<QLabel*>(u"desktopBindingLabel"_s));
        m_view.reset();
        PreferencesContext context = preferencesContext(*m_platform, m_delegate, &m_loginItem);
        context.desktopBindingCommand = u"orvalin --enrich-paste"_s;
        m_view = std::make_unique<PreferencesView>(context);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        auto* line = find<QLabel>(u"desktopBindingLabel"_s);
        QCOMPARE(line->text(), u"This desktop gives programs no global hotkeys: in its keyboard settings, bind your "
                               u"shortcut to the command orvalin --enrich-paste."_s);
        QVERIFY(line->isVisible());
        // Where a route carries the hotkey, the tab names it instead.
        QVERIFY(!m_view->findChild<QLabel*>(u"hotkeyRouteLabel"_s));
        m_view.reset();
        context.desktopBindingCommand.clear();
        context.hotkeyRoute = u"On this desktop the shortcut goes through KDE's global shortcuts."_s;
        m_view = std::make_unique<PreferencesView>(context);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(!m_view->findChild<QLabel*>(u"desktopBindingLabel"_s));
        auto* route = find<QLabel>(u"hotkeyRouteLabel"_s);
        QCOMPARE(route->text(), context.hotkeyRoute);
        QVERIFY(route->isVisible());
    }

    void onlyOneRecordingAtATime()
    {
        open();
        auto* primary = find<QPushButton>(u"primaryHotkeyButton"_s);
        auto* secondary = find<QPushButton>(u"secondaryHotkeyButton"_s);
        QTest::mouseClick(secondary, Qt::LeftButton);
        QCOMPARE(secondary->text(), u"Press keys…"_s);
        QTest::mouseClick(primary, Qt::LeftButton);
        QCOMPARE(primary->text(), u"Press keys…"_s);
        QCOMPARE(secondary->text(), u"Not set"_s);
        // A second click on the same button cancels.
        QTest::mouseClick(primary, Qt::LeftButton);
        QCOMPARE(primary->text(), u"⌃⌥⌘V"_s);
        QCOMPARE(m_delegate.reinstalls, 0);
    }

    void recordingPausesWhileTheTabIsHidden()
    {
        open();
        auto* tab = qobject_cast<GeneralTab*>(m_view->tabWidget(PreferencesTab::general));
        QTest::mouseClick(find<QPushButton>(u"secondaryHotkeyButton"_s), Qt::LeftButton);
        QVERIFY(tab->secondaryRecorder()->isMonitoring());
        m_view->setSelectedTab(PreferencesTab::jira);
        QVERIFY(!tab->secondaryRecorder()->isMonitoring());
        QVERIFY(tab->secondaryRecorder()->isActive());
        m_view->setSelectedTab(PreferencesTab::general);
        QVERIFY(tab->secondaryRecorder()->isMonitoring());
        QCOMPARE(find<QPushButton>(u"secondaryHotkeyButton"_s)->text(), u"Press keys…"_s);
    }

    void resetAndClear()
    {
        m_platform->settings().setHotkey({40, ModifierMask::command});
        m_platform->settings().setHotkey2({38, ModifierMask::control});
        open();
        QTest::mouseClick(find<QPushButton>(u"primaryHotkeyButton"_s), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>(u"resetHotkeyButton"_s), Qt::LeftButton);
        QCOMPARE(m_platform->settings().hotkey(), Settings::defaultHotkey);
        QCOMPARE(find<QPushButton>(u"primaryHotkeyButton"_s)->text(), u"⌃⌥⌘V"_s);
        QCOMPARE(m_delegate.reinstalls, 1);

        auto* clear = find<QPushButton>(u"clearHotkeyButton"_s);
        QVERIFY(clear->isVisible());
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(m_platform->settings().hotkey2(), KeyCombo{});
        QCOMPARE(find<QPushButton>(u"secondaryHotkeyButton"_s)->text(), u"Not set"_s);
        QVERIFY(!clear->isVisible());
        QCOMPARE(m_delegate.reinstalls, 2);
    }

    void exampleFollowsTheFormat_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("look");
        const QString text = u"AB-12 - BUG - Fix login crash"_s;
        QTest::newRow("rich link") << 0 << QString() << text << int(ExampleLabel::Look::link);
        QTest::newRow("markdown, example site")
            << 1 << QString() << u"[%1](%2/browse/AB-12)"_s.arg(text, exampleSite) << int(ExampleLabel::Look::code);
        QTest::newRow("plain text") << 2 << u"https://acme.atlassian.net"_s
                                    << u"%1 (https://acme.atlassian.net/browse/AB-12)"_s.arg(text)
                                    << int(ExampleLabel::Look::code);
        QTest::newRow("one trailing slash dropped")
            << 1 << u" \thttps://acme.atlassian.net// "_s
            << u"[%1](https://acme.atlassian.net//browse/AB-12)"_s.arg(text) << int(ExampleLabel::Look::code);
        // Only spaces and tabs are trimmed: blanks before a stray line break stay, so the break shows (percent-encoded
        // in Markdown, where they would end the link).
        QTest::newRow("line break kept with its blanks")
            << 1 << u"\thttps://acme.atlassian.net \t\n"_s
            << u'[' + text + u"](https://acme.atlassian.net%20%09%0A/browse/AB-12)"_s << int(ExampleLabel::Look::code);
        QTest::newRow("spaces only is the example site")
            << 2 << u"  "_s << u"%1 (%2/browse/AB-12)"_s.arg(text, exampleSite) << int(ExampleLabel::Look::code);
    }

    void exampleFollowsTheFormat()
    {
        QFETCH(int, segment);
        QFETCH(QString, baseURL);
        QFETCH(QString, expected);
        QFETCH(int, look);
        m_platform->settings().setBaseURL(baseURL);
        open();
        auto* picker = find<SegmentedControl>(u"pasteFormatSegmentedControl"_s);
        QCOMPARE(picker->count(), 3);
        QCOMPARE(picker->segmentText(0), u"Rich Link"_s);
        QCOMPARE(picker->segmentText(2), u"Plain Text"_s);
        QCOMPARE(picker->accessibleName(), u"Paste format"_s);
        clickSegment(picker, segment);
        QCOMPARE(m_platform->settings().pasteFormat(), PasteFormats::linkFormats().at(segment));
        auto* example = find<ExampleLabel>(u"pasteFormatExampleLabel"_s);
        QTRY_COMPARE(example->fullText(), expected);
        QCOMPARE(int(example->look()), look);
    }

    void exampleShowsTheFetchedTicketAndStyles()
    {
        m_platform->settings().setDisplayTemplate(u"<b>{key}</b> <i>{summary}</i>"_s);
        open();
        auto* example = find<ExampleLabel>(u"pasteFormatExampleLabel"_s);
        QTRY_COMPARE(
            example->runs(),
            (QList<StyledRun>{{u"AB-12"_s, false, true}, {u" "_s, false, false}, {u"Fix login crash"_s, true, false}}));
        m_view->jiraPreview()->setPreviewTicket(PreviewTicket{u"XY-7"_s, u"Task"_s, u"Ship it"_s, u"Done"_s});
        m_platform->settings().setDisplayTemplate(u"{key}: {summary}"_s);
        m_platform->settings().setPasteFormat(PasteFormat::plainText);
        QCOMPARE(example->fullText(), u"XY-7: Ship it (%1/browse/XY-7)"_s.arg(exampleSite));
        QCOMPARE(find<SegmentedControl>(u"pasteFormatSegmentedControl"_s)->currentIndex(), 2);
    }

    void restoreSwitchEditsTheSetting()
    {
        open();
        auto* restore = find<QCheckBox>(u"restoreClipboardSwitch"_s);
        QVERIFY(restore->isChecked());
        QCOMPARE(restore->text(), u"Restore original clipboard after paste"_s);
        QTest::mouseClick(restore, Qt::LeftButton);
        QCOMPARE(m_platform->settings().restoreClipboardAfterPaste(), false);
        m_platform->settings().setRestoreClipboardAfterPaste(true);
        QVERIFY(restore->isChecked());
    }

    void launchAtLoginFollowsTheDesktop()
    {
        m_loginItem.enabled = true;
        open();
        auto* launch = find<QCheckBox>(u"launchAtLoginSwitch"_s);
        QVERIFY(launch->isChecked()); // read when the window was built
        QTest::mouseClick(launch, Qt::LeftButton);
        QCOMPARE(m_loginItem.requests, QList<bool>{false});
        QVERIFY(!m_loginItem.enabled);
        QTest::qWait(GeneralTab::loginItemRecheckMs + 100);
        QVERIFY(!launch->isChecked());
        QCOMPARE(m_loginItem.requests, QList<bool>{false});
    }

    void refusedLoginItemFlipsBack()
    {
        m_loginItem.refuses = true;
        open();
        auto* launch = find<QCheckBox>(u"launchAtLoginSwitch"_s);
        QVERIFY(!launch->isChecked());
        QTest::mouseClick(launch, Qt::LeftButton);
        QVERIFY(launch->isChecked());
        QCOMPARE(m_loginItem.requests, QList<bool>{true});
        // About 0.3 s later the switch shows what really happened; the correction is applied as a change.
        QTRY_VERIFY_WITH_TIMEOUT(!launch->isChecked(), 2000);
        QCOMPARE(m_loginItem.requests, (QList<bool>{true, false}));
    }

    // --- accessibility and keyboard ---

    // Every control of the General tab reaches a screen reader with a name, a role and its state.
    void generalTabControlsAreNamed()
    {
        open();
        struct Expected {
            QString object;
            QAccessible::Role role;
            QString name;
            bool checkable;
            bool checked;
        };
        const QList<Expected> controls{
            {u"primaryHotkeyButton"_s, QAccessible::Button, u"Shortcut ⌃⌥⌘V"_s, false, false},
            {u"resetHotkeyButton"_s, QAccessible::Button, u"Reset shortcut"_s, false, false},
            {u"secondaryHotkeyButton"_s, QAccessible::Button, u"Alternate shortcut Not set"_s, false, false},
            {u"launchAtLoginSwitch"_s, QAccessible::CheckBox, u"Launch at login"_s, true, false},
            {u"restoreClipboardSwitch"_s, QAccessible::CheckBox, u"Restore original clipboard after paste"_s, true,
             true},
        };
        for (const Expected& expected : controls) {
            auto* widget = find<QWidget>(expected.object);
            QVERIFY2(widget, qPrintable(expected.object));
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QCOMPARE(accessible->role(), expected.role);
            QCOMPARE(accessible->text(QAccessible::Name), expected.name);
            QCOMPARE(bool(accessible->state().checkable), expected.checkable);
            QCOMPARE(bool(accessible->state().checked), expected.checked);
        }
        // The format picker: a named group of exclusive buttons, the current format checked.
        auto* picker = find<SegmentedControl>(u"pasteFormatSegmentedControl"_s);
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(picker);
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), u"Paste format"_s);
        QStringList names;
        QList<bool> checked;
        for (int i = 0; i < picker->count(); ++i) {
            QAccessibleInterface* segment = QAccessible::queryAccessibleInterface(picker->segment(i));
            QCOMPARE(segment->role(), QAccessible::RadioButton);
            QVERIFY(segment->state().checkable);
            names.append(segment->text(QAccessible::Name));
            checked.append(segment->state().checked);
        }
        QCOMPARE(names, (QStringList{u"Rich Link"_s, u"Markdown"_s, u"Plain Text"_s}));
        QCOMPARE(checked, (QList<bool>{true, false, false}));
        QAccessibleInterface* example =
            QAccessible::queryAccessibleInterface(find<ExampleLabel>(u"pasteFormatExampleLabel"_s));
        QCOMPARE(example->role(), QAccessible::StaticText);
        QCOMPARE(example->text(QAccessible::Name), u"AB-12 - BUG - Fix login crash"_s);
    }

    // A screen reader's toggle or press does what a click does, setting included.
    void accessibilityActionsActLikeClicks()
    {
        m_platform->settings().setHotkey({40, Settings::defaultHotkey.modifiers});
        open();
        auto act = [](QWidget* widget, const QString& action) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible && accessible->actionInterface());
            QVERIFY(accessible->actionInterface()->actionNames().contains(action));
            accessible->actionInterface()->doAction(action);
        };
        auto* picker = find<SegmentedControl>(u"pasteFormatSegmentedControl"_s);
        act(picker->segment(1), QAccessibleActionInterface::toggleAction());
        QCOMPARE(m_platform->settings().pasteFormat(), PasteFormat::markdown);
        QVERIFY(QAccessible::queryAccessibleInterface(picker->segment(1))->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface(picker->segment(0))->state().checked);
        QCOMPARE(find<ExampleLabel>(u"pasteFormatExampleLabel"_s)->look(), ExampleLabel::Look::code);
        // Toggling the checked segment cannot leave the picker without a choice.
        act(picker->segment(1), QAccessibleActionInterface::toggleAction());
        QCOMPARE(m_platform->settings().pasteFormat(), PasteFormat::markdown);

        act(find<QCheckBox>(u"restoreClipboardSwitch"_s), QAccessibleActionInterface::toggleAction());
        QCOMPARE(m_platform->settings().restoreClipboardAfterPaste(), false);
        act(find<QCheckBox>(u"launchAtLoginSwitch"_s), QAccessibleActionInterface::toggleAction());
        QCOMPARE(m_loginItem.requests, QList<bool>{true});

        act(find<QPushButton>(u"resetHotkeyButton"_s), QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(m_platform->settings().hotkey(), Settings::defaultHotkey);
        QCOMPARE(m_delegate.reinstalls, 1);

        // A sidebar row's toggle selects its tab.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m_view->sidebar());
        list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(m_view->selectedTab(), PreferencesTab::confluence);
        QVERIFY(list->child(2)->state().selected);
        QVERIFY(!list->child(0)->state().selected);
        // Toggling the selected row off leaves the tab selected.
        list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(m_view->selectedTab(), PreferencesTab::confluence);
        QTRY_VERIFY(list->child(2)->state().selected);
    }

    // Tab goes through the General tab in reading order, each stop named, and comes back round to the sidebar.
    void tabOrderFollowsTheLayout()
    {
        open();
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        m_view->sidebar()->setFocus(Qt::TabFocusReason);
        QStringList stops;
        for (int i = 0; i < 8; ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            const QString name = QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(focused->objectName()));
            stops.append(focused->objectName());
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(stops, (QStringList{u"sidebarList"_s, u"primaryHotkeyButton"_s, u"resetHotkeyButton"_s,
                                     u"secondaryHotkeyButton"_s, u"launchAtLoginSwitch"_s, u"segmentButton"_s,
                                     u"restoreClipboardSwitch"_s, u"sidebarList"_s}));
        // Only the checked segment is a Tab stop.
        auto* picker = find<SegmentedControl>(u"pasteFormatSegmentedControl"_s);
        QVERIFY(picker->segment(0)->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(picker->segment(1)->focusPolicy() & Qt::TabFocus));
    }

    void arrowKeysMoveBetweenSegments()
    {
        open();
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        auto* picker = find<SegmentedControl>(u"pasteFormatSegmentedControl"_s);
        picker->segment(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picker->segment(0), Qt::Key_Right);
        QCOMPARE(m_platform->settings().pasteFormat(), PasteFormat::markdown);
        QCOMPARE(QApplication::focusWidget(), picker->segment(1));
        QTest::keyClick(picker->segment(1), Qt::Key_Right);
        QCOMPARE(m_platform->settings().pasteFormat(), PasteFormat::plainText);
        QTest::keyClick(picker->segment(2), Qt::Key_Left);
        QCOMPARE(m_platform->settings().pasteFormat(), PasteFormat::markdown);
        QCOMPARE(picker->currentIndex(), 1);
    }

    // Whatever has the keyboard looks different from the same control without it.
    void focusIsVisible_data()
    {
        QTest::addColumn<QString>("object");
        QTest::newRow("sidebar") << u"sidebarList"_s;
        QTest::newRow("push button") << u"primaryHotkeyButton"_s;
        QTest::newRow("switch") << u"launchAtLoginSwitch"_s;
        QTest::newRow("segment") << u"segmentButton"_s;
    }

    void focusIsVisible()
    {
        QFETCH(QString, object);
        open();
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        auto* widget = find<QWidget>(object);
        find<QPushButton>(object == u"resetHotkeyButton"_s ? u"primaryHotkeyButton"_s : u"resetHotkeyButton"_s)
            ->setFocus(Qt::TabFocusReason);
        const QImage without = widget->grab().toImage();
        widget->setFocus(Qt::TabFocusReason);
        QVERIFY(widget->hasFocus());
        const QImage with = widget->grab().toImage();
        QVERIFY(without != with);
    }

    // A button beside a field is as tall as the field, in every tab that puts them in one row.
    void buttonsAreAsTallAsTheFieldsBesideThem_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("button");
        QTest::newRow("jira fetch") << int(PreferencesTab::jira) << u"previewKeyLineEdit"_s << u"fetchPreviewButton"_s;
        QTest::newRow("confluence fetch")
            << int(PreferencesTab::confluence) << u"confluencePreviewLineEdit"_s << u"fetchConfluencePreviewButton"_s;
        QTest::newRow("token and save") << int(PreferencesTab::connection) << u"jiraTokenLineEdit"_s
                                        << u"saveJiraTokenButton"_s;
        QTest::newRow("token and test") << int(PreferencesTab::connection) << u"confluenceTokenLineEdit"_s
                                        << u"testConfluenceConnectionButton"_s;
    }

    void buttonsAreAsTallAsTheFieldsBesideThem()
    {
        QFETCH(int, tab);
        QFETCH(QString, field);
        QFETCH(QString, button);
        open();
        m_view->setSelectedTab(PreferencesTab(tab));
        QTRY_VERIFY(find<QWidget>(button)->isVisible());
        QCOMPARE(find<QWidget>(button)->height(), find<QWidget>(field)->height());
        QVERIFY(find<QWidget>(field)->height() >= 36);
    }

    // The window's style is built from the desktop's palette and font, and built again when either changes.
    void styleFollowsThePaletteAndTheFont()
    {
        open();
        const QPalette palette = QApplication::palette();
        const QFont font = QApplication::font();
        auto* field = find<QLineEdit>(u"accountBaseURLLineEdit"_s);
        const int height = field->sizeHint().height();
        QPalette dark = palette;
        dark.setColor(QPalette::Window, QColor(0x26, 0x27, 0x2b));
        dark.setColor(QPalette::Base, QColor(0x1c, 0x1d, 0x21));
        dark.setColor(QPalette::WindowText, QColor(0xec, 0xec, 0xee));
        QApplication::setPalette(dark);
        QTRY_VERIFY(m_view->styleSheet().contains(u"background: #ff1c1d21"_s));
        QFont large = font;
        large.setPointSizeF(font.pointSizeF() * 2);
        QApplication::setFont(large);
        QTRY_VERIFY(field->sizeHint().height() > height);
        QApplication::setFont(font);
        QApplication::setPalette(palette);
        QTRY_COMPARE(field->sizeHint().height(), height);
    }

    // --- ID Links tab ---

    void idLinkExamples_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("pastes");
        QTest::addColumn<int>("look");
        const QString none = u"Set a base URL above to enable ID links."_s;
        const QString id = u"0123456789abcdef01234567"_s;
        const QString url = u"https://db.example.org/records/"_s + id;
        QTest::newRow("empty") << QString() << 0 << none << none << int(ExampleLabel::Look::secondary);
        QTest::newRow("not a URL") << u"records"_s << 0 << none << none << int(ExampleLabel::Look::secondary);
        QTest::newRow("url only, slash added")
            << u"https://db.example.org/records"_s << 0 << url << url << int(ExampleLabel::Look::code);
        QTest::newRow("rich link") << u"https://db.example.org/records/"_s << 1 << url << id
                                   << int(ExampleLabel::Look::link);
        QTest::newRow("markdown") << u"https://db.example.org/records/"_s << 2 << url << u"[%1](%2)"_s.arg(id, url)
                                  << int(ExampleLabel::Look::code);
        QTest::newRow("plain text") << u"  https://db.example.org/records/ "_s << 3 << url << u"%1 (%2)"_s.arg(id, url)
                                    << int(ExampleLabel::Look::code);
    }

    void idLinkExamples()
    {
        QFETCH(QString, base);
        QFETCH(int, segment);
        QFETCH(QString, link);
        QFETCH(QString, pastes);
        QFETCH(int, look);
        open();
        m_view->setSelectedTab(PreferencesTab::account);
        auto* field = find<QLineEdit>(u"accountBaseURLLineEdit"_s);
        QCOMPARE(field->placeholderText(), u"https://admin.example.com/records/"_s);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, base);
        QCOMPARE(m_platform->settings().accountBaseURL(), base); // stored as typed
        auto* picker = find<SegmentedControl>(u"accountPasteFormatSegmentedControl"_s);
        QCOMPARE(picker->count(), 4);
        QCOMPARE(picker->segmentText(0), u"URL Only"_s);
        QCOMPARE(picker->accessibleName(), u"ID link paste format"_s);
        clickSegment(picker, segment);
        QCOMPARE(m_platform->settings().accountPasteFormat(), PasteFormats::accountFormats().at(segment));
        QCOMPARE(find<ExampleLabel>(u"accountLinkExampleLabel"_s)->fullText(), link);
        auto* pasteExample = find<ExampleLabel>(u"accountPasteExampleLabel"_s);
        QCOMPARE(pasteExample->fullText(), pastes);
        QCOMPARE(int(pasteExample->look()), look);
    }

    void idLinkFormatIsSeparate()
    {
        open();
        clickSegment(find<SegmentedControl>(u"accountPasteFormatSegmentedControl"_s), 2);
        QCOMPARE(m_platform->settings().accountPasteFormat(), PasteFormat::markdown);
        QCOMPARE(m_platform->settings().pasteFormat(), PasteFormat::richLink);
    }

    void longLinksAreShortenedInTheMiddle()
    {
        m_platform->settings().setAccountBaseURL(u"https://db.example.org/"_s + QString(300, u'a') + u"/"_s);
        open();
        m_view->setSelectedTab(PreferencesTab::account);
        auto* link = find<ExampleLabel>(u"accountLinkExampleLabel"_s);
        QVERIFY(link->fullText().endsWith(u"0123456789abcdef01234567"_s));
        QVERIFY(link->toolTip() == link->fullText()); // the shortened line carries the whole link as tooltip
        const int lineHeight = QFontMetrics(link->font()).lineSpacing();
        QVERIFY2(link->height() <= 2 * lineHeight + 2, qPrintable(QString::number(link->height())));
    }
};

QTEST_MAIN(PreferencesViewTest)
#include "tst_preferencesview.moc"
