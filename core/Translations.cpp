// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QStringList Translations::searchPath()
{
    return {QStringLiteral(ORVALIN_TRANSLATIONS_DIR), QStringLiteral(ORVALIN_BUILD_TRANSLATIONS_DIR)};
}

// QLocale's default, the system locale, follows LANGUAGE (a list) on Linux, then LC_ALL, LC_MESSAGES and LANG.
QStringList Translations::install(QCoreApplication& app, const QLocale& locale, const QStringList& directories)
{
    QStringList loaded;
    auto* own = new QTranslator(&app);
    for (const QString& directory : directories) {
        if (own->load(locale, QStringLiteral("orvalin"), QStringLiteral("_"), directory)) {
            QCoreApplication::installTranslator(own);
            loaded.append(own->filePath());
            break;
        }
    }
    if (loaded.isEmpty()) {
        delete own;
        return loaded;
    }
    // Qt's own texts only alongside Orvalin's: a dialog half in one language would be worse than English.
    auto* qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        loaded.append(qt->filePath());
    } else {
        delete qt;
    }
    return loaded;
}
