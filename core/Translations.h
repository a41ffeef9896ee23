// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QStringList>

class QCoreApplication;

// Orvalin in the user's language: its own texts and Qt's (the standard buttons, key names), chosen from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG as every Linux program reads them. English needs nothing loaded: it is
// the source text.
namespace Translations {
/// Where Orvalin's compiled translations are looked for, in order: installed, then the build tree.
QStringList searchPath();
/// Loads the translations for the locale's languages (by default the user's) into app, owned by it; the files
/// loaded.
QStringList install(QCoreApplication& app, const QLocale& locale = QLocale(),
                    const QStringList& directories = searchPath());
} // namespace Translations
