// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QString ModuleLoader::installedPath(const char* fileName)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" ORVALIN_MODULE_DIR_FROM_BINDIR "/") + QString::fromLatin1(fileName));
}

ModuleLoader::Entry ModuleLoader::load(const QString& path, const char* stampSymbol, const char* stamp,
                                       const char* entrySymbol)
{
    // QLibrary would try other names for a file that is not there and report the last one it tried.
    if (!QFileInfo::exists(path))
        return {nullptr, QStringLiteral("%1 does not exist").arg(path)};
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        return {nullptr, library.errorString()};
    // QLibrary says only "Unknown error" for a symbol it cannot find.
    const auto missing = [&path](const char* symbol) {
        return Entry{nullptr, QStringLiteral("%1 has no entry point %2").arg(path, QString::fromLatin1(symbol))};
    };
    const auto answer = reinterpret_cast<ModuleLoader::StampFunction>(library.resolve(stampSymbol));
    if (!answer)
        return missing(stampSymbol);
    // Checked before the module makes or runs anything: another build's may differ in every layout.
    const QByteArray theirs(answer());
    const QByteArray ours(stamp);
    if (theirs != ours)
        return {nullptr, QStringLiteral("%1 belongs to another build of Orvalin: made for %2, this program is %3")
                             .arg(path, QString::fromUtf8(theirs), QString::fromUtf8(ours))};
    const QFunctionPointer entry = library.resolve(entrySymbol);
    if (!entry)
        return missing(entrySymbol);
    return {entry, {}};
}
