// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// What the tests of Orvalin's module loaders look at: whether a module (or a library it brings) is in the test
// process yet, the lines a loader reported from whichever thread, and a file in a module's place that is no
// library at all.
namespace ModuleChecks {
/// Whether a file of that name is mapped into this process.
inline bool isMapped(const QString& fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(fileName.toUtf8());
}

/// Writes a file that a loader must refuse as no library; false when it could not be written.
inline bool writeNotALibrary(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(256, 'x')) == 256;
}

/// The modules every loader must refuse, as rows of a test's table: a "module" column (a file name in a folder of
/// the test's own, or an absolute path) and the "reason" the refusal must give.
inline void addRefusedModuleRows(const QString& fileName, const QString& stamp, const QString& staleModule,
                                 const char* entrylessTag, const QString& entrylessModule, const QString& entrySymbol)
{
    // In a folder of the test's own unless absolute.
    QTest::addColumn<QString>("module");
    // What the reason given must contain.
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << fileName << fileName + QStringLiteral(" does not exist");
    QTest::newRow("not a library") << QStringLiteral("not-a-library.so") << QStringLiteral("invalid ELF header");
    QTest::newRow("another build") << staleModule
                                   << QStringLiteral("belongs to another build of Orvalin: made for 0.0.1/stale, "
                                                     "this program is ") +
                                          stamp;
    QTest::newRow(entrylessTag) << entrylessModule << QStringLiteral("has no entry point ") + entrySymbol;
}

/// A folder of the test's own for one of those rows: the row's module as a path in it (an absolute one stays as
/// it is), beside a file that is no library.
struct RefusalFolder {
    QTemporaryDir folder;
    QString module;

    explicit RefusalFolder(const QString& rowModule) : module(QDir(folder.path()).filePath(rowModule)) {}
    /// False when the folder or the file in it could not be made.
    bool isReady() { return folder.isValid() && writeNotALibrary(folder.filePath(QStringLiteral("not-a-library.so"))); }
    /// Puts a working module where the refused one is looked for (the missing row had none there).
    bool putInPlace(const QString& workingModule) const
    {
        return QFile::exists(module) || QFile::copy(workingModule, module);
    }
};

/// The one line a refusal must have reported: what the user is told, with the module and the reason in its
/// parentheses. Empty, with the test failed, when the lines are not that.
inline QString refusal(const QStringList& lines, const QString& opening, const QString& module, const QString& reason)
{
    [&] {
        QCOMPARE(lines.size(), 1);
        const QString& error = lines.first();
        QVERIFY2(error.startsWith(opening) && error.endsWith(QLatin1Char(')')), qPrintable(error));
        QVERIFY2(error.contains(module), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }();
    return QTest::currentTestFailed() ? QString() : lines.first();
}

/// The lines a loader reported.
struct Reports {
    QMutex mutex;
    QStringList lines;

    std::function<void(const QString&)> reporter()
    {
        return [this](const QString& line) {
            QMutexLocker lock(&mutex);
            lines.append(line);
        };
    }
    QStringList taken()
    {
        QMutexLocker lock(&mutex);
        return lines;
    }
};
} // namespace ModuleChecks
