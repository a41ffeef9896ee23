// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HotkeyFormat.h"
#include "core/Settings.h"
#include "core/Translations.h"

#include <QTranslator>
#include <QtTest>

using namespace Qt::StringLiterals;

// The compiled translations load for a language, together with Qt's own, and reach the texts the user sees
// (Qt's names of the modifier keys included); a language Orvalin has no translation for stays English.
class TestTranslations final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>()); }

    void loadsOwnAndQtTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("quit");
        QTest::addColumn<QString>("hotkey");
        QTest::addColumn<QString>("days");

        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << u"Beenden"_s << u"Strg+Alt+Super+V"_s
                                << u"Token vor 3 Tagen gespeichert."_s;
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << u"Quitter"_s << u"Ctrl+Alt+Super+V"_s
                                << u"Jeton enregistré il y a 3 jours."_s;
        // Qt's own Spanish calls the Ctrl key Control.
        QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain) << u"Salir"_s << u"Control+Alt+Super+V"_s
                                 << u"Token guardado hace 3 días."_s;
    }

    void loadsOwnAndQtTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, quit);
        QFETCH(QString, hotkey);
        QFETCH(QString, days);
        const QStringList loaded = Translations::install(*QCoreApplication::instance(), locale);
        QCOMPARE(loaded.size(), 2);
        QVERIFY2(loaded.at(0).endsWith(u".qm"_s) && loaded.at(0).contains(u"orvalin_"_s), qPrintable(loaded.at(0)));
        QVERIFY2(loaded.at(1).contains(u"qtbase_"_s), qPrintable(loaded.at(1)));
        QCOMPARE(QCoreApplication::translate("AppDelegate", "Quit"), quit);
        QCOMPARE(HotkeyFormat::describe(Settings::defaultHotkey), hotkey);
        // The activity log stays English.
        QCOMPARE(HotkeyFormat::logText(Settings::defaultHotkey), u"Ctrl+Alt+Super+V"_s);
        QCOMPARE(QCoreApplication::translate("ConnectionTab", "Token saved %n days ago.", nullptr, 3), days);
        // Names stay names, placeholders stay placeholders.
        QVERIFY(QCoreApplication::translate("EmojiTable", "Maps Jira issue types \u2192 emoji for the `{type-emoji}` "
                                                          "placeholder. Case-insensitive. The Comment row feeds "
                                                          "`{comment-emoji}`.")
                    .contains(u"`{type-emoji}`"_s));
    }

    void otherLanguagesStayEnglish()
    {
        QCOMPARE(Translations::install(*QCoreApplication::instance(), QLocale(QLocale::Japanese)), QStringList());
        QCOMPARE(QCoreApplication::translate("AppDelegate", "Quit"), u"Quit"_s);
        QCOMPARE(HotkeyFormat::describe(Settings::defaultHotkey), u"Ctrl+Alt+Super+V"_s);
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
