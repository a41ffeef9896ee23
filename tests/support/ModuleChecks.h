// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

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
