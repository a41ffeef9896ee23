// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every Preferences tab, the token list, the emoji picker and the log window on the real X server in
// a light and a dark palette and saves the images for review, so a layout or contrast fault shows up in the
// artefacts of every run. Run once more with QT_SCALE_FACTOR=2 for the doubled-scale images.
#include "core/LogStore.h"
#include "core/Settings.h"
#include "core/Translations.h"
#include "logwindow/LogView.h"
#include "preferences/AutocompleteList.h"
#include "preferences/EmojiPicker.h"
#include "preferences/EmojiTable.h"
#include "preferences/PreferencesView.h"
#include "preferences/SiteListBox.h"
#include "preferences/TemplateField.h"
#include "preferences/WindowStyle.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/PreferencesDoubles.h"
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x26, 0x27, 0x2b);
    const QColor base(0x1c, 0x1d, 0x20);
    const QColor text(0xEC, 0xEC, 0xEE);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window.lighter(110));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3a, 0x3b, 0x40));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x2f, 0x7c, 0xf6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, window.lighter(130));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9b, 0xa2));
    p.setColor(QPalette::Link, QColor(0x5a, 0x9c, 0xff));
    p.setColor(QPalette::Light, QColor(0x4a, 0x4b, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x40, 0x41, 0x46));
    p.setColor(QPalette::Mid, QColor(0x30, 0x31, 0x36));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1b));
    p.setColor(QPalette::Shadow, Qt::black);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x70, 0x71, 0x76));
    return p;
}

QPalette lightPalette()
{
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::Window, QColor(0xF3, 0xF3, 0xF5));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x1f, 0x6f, 0xeb));
    p.setColor(QPalette::PlaceholderText, QColor(0x6e, 0x6e, 0x76));
    return p;
}
} // namespace

class PreferencesScreenshots final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        m_dir = qEnvironmentVariable("ORVALIN_ARTIFACTS", QStringLiteral(ORVALIN_ARTIFACTS_DIR));
        m_scale = qEnvironmentVariable("QT_SCALE_FACTOR") == u"2"_s ? u"-2x"_s : QString();
        // In the language LANGUAGE names, as the program loads it.
        const QString language = qEnvironmentVariable("LANGUAGE");
        if (!language.isEmpty()) {
            QCOMPARE(Translations::install(*QCoreApplication::instance()).size(), 2);
            m_scale += u"-"_s + language;
        }
        QVERIFY(QDir().mkpath(m_dir));
    }

    void renderEveryTab_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void renderEveryTab()
    {
        QFETCH(bool, dark);
        FakePlatform platform;
        Settings& settings = platform.settings();
        settings.setBaseURL(u"https://acme.atlassian.net"_s);
        settings.setEmail(u"sam@acme.example"_s);
        settings.setAccountBaseURL(u"https://admin.example.com/records/"_s);
        settings.setHotkey2(KeyCombo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V));
        QApplication::setPalette(dark ? darkPalette() : lightPalette());

        // A fresh view per palette: the window is built the way the shell builds it.
        RecordingPreferencesHost host;
        auto view = std::make_unique<PreferencesView>(preferencesContext(platform, host));
        view->setWindowTitle(u"Orvalin Preferences"_s);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        for (PreferencesTab tab : PreferencesTabs::allCases()) {
            view->setSelectedTab(tab);
            QTest::qWait(50); // one round of layout and the deferred height reports
            const QImage shot = view->grab().toImage();
            QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(720, 520));
            save(shot, u"preferences-"_s + PreferencesTabs::identifier(tab), dark);
        }

        // The site list with a Data Center site beside the Cloud one, that site selected: its kind and its
        // two token fields; and what a screen reader is told for its row.
        settings.setOtherSiteURLs({u"https://tools.example.com/jira"_s});
        settings.setKindOfSite(1, SiteKind::dataCenter);
        view->setSelectedTab(PreferencesTab::connection);
        auto* sites = view->findChild<SiteListBox*>();
        QVERIFY(sites);
        auto* list = sites->findChild<QTreeWidget*>(u"siteList"_s);
        QCOMPARE(list->topLevelItemCount(), 2);
        list->setCurrentItem(list->topLevelItem(1));
        QTest::qWait(50);
        QVERIFY(sites->findChild<QLineEdit*>(u"dataCenterJiraToken"_s)->isVisible());
        const QString row = list->topLevelItem(1)->data(0, Qt::AccessibleTextRole).toString();
        // In the user's language: the English text where no translation is loaded.
        const QString expectedRow =
            QCoreApplication::translate("SiteListBox", "%1, Data Center, %2, %3")
                .arg(u"tools.example.com/jira"_s, QCoreApplication::translate("SiteListBox", "no Jira token"),
                     QCoreApplication::translate("SiteListBox", "no Confluence token"));
        QCOMPARE(row, expectedRow);
        save(sites->grab().toImage(), u"preferences-connection-sites"_s, dark);
        QFile told(m_dir + u"/preferences-connection-sites-row.txt"_s);
        QVERIFY(told.open(QIODevice::WriteOnly | QIODevice::Truncate));
        told.write(row.toUtf8() + '\n');

        // The pop-ups of the Jira tab: the token list under a typed brace, and the emoji picker.
        view->setSelectedTab(PreferencesTab::jira);
        auto* field = view->findChild<TemplateField*>(u"displayTemplateField"_s);
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        QTest::keyClick(field, '{');
        QVERIFY(field->popup());
        QTRY_VERIFY(field->popup()->isVisible());
        QTest::keyClick(field, Qt::Key_Down);
        save(field->popup()->grab().toImage(), u"preferences-token-list"_s, dark);
        QTest::keyClick(field, Qt::Key_Escape);
        QTest::keyClick(field, Qt::Key_Backspace);

        view->findChild<QToolButton*>(u"commentEmojiPickerButton"_s)->click();
        auto* picker = view->findChild<EmojiPicker*>();
        QVERIFY(picker);
        QTRY_VERIFY(picker->isVisible());
        save(picker->grab().toImage(), u"preferences-emoji-picker"_s, dark);
        picker->close();
    }

    void renderTheLogWindow_data() { renderEveryTab_data(); }

    void renderTheLogWindow()
    {
        QFETCH(bool, dark);
        FakePlatform platform;
        QApplication::setPalette(dark ? darkPalette() : lightPalette());
        LogView view(platform.log(), *platform.pasteboard);
        WindowStyle::install(&view);
        view.setWindowTitle(u"Orvalin Logs"_s);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        save(view.grab().toImage(), u"log-empty"_s, dark);
        for (const QString& line : {u"app: launched (version 0.1.0)"_s, u"hotkey: registered Ctrl+Alt+Super+V"_s,
                                    u"enrich: triggered (pasteAfter=true)"_s,
                                    u"enrich: detected jira AB-12 \u2014 a long line that wraps onto a second line "
                                    "because it goes on and on about what the pipeline did and why it did it"_s})
            log(line);
        QTRY_COMPARE(platform.log().entries().size(), 4);
        QTest::qWait(50);
        save(view.grab().toImage(), u"log-entries"_s, dark);
    }

private:
    void save(const QImage& shot, const QString& name, bool dark)
    {
        const QString file = u"%1/%2-%3%4.png"_s.arg(m_dir, name, dark ? u"dark"_s : u"light"_s, m_scale);
        QVERIFY2(shot.save(file), qPrintable(file));
    }

    QString m_dir;
    QString m_scale;
};

QTEST_MAIN(PreferencesScreenshots)
#include "tst_preferencesscreenshots.moc"
