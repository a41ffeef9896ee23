// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

const QString LogStore::timeFormatter = QStringLiteral("HH:mm:ss");

namespace {
// Where log() writes. Guarded, so that a writer on another thread never reaches a store being destroyed.
QMutex g_destinationMutex;
LogStore* g_destination = nullptr;
} // namespace

LogStore::LogStore(QObject* parent) : QObject(parent)
{
    QMutexLocker lock(&g_destinationMutex);
    g_destination = this;
}

LogStore::~LogStore()
{
    QMutexLocker lock(&g_destinationMutex);
    if (g_destination == this)
        g_destination = nullptr;
}

QString LogStore::formatTime(const QDateTime& date)
{
    return QLocale().toString(date.toLocalTime().time(), timeFormatter);
}

void LogStore::write(const QString& message)
{
    // Stamped here, on the writer's thread; the list itself is only touched on the store's (the main) thread.
    Entry entry(QDateTime::currentDateTime(), message);
    if (QThread::currentThread() == thread()) {
        append(std::move(entry));
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, entry = std::move(entry)]() mutable { append(std::move(entry)); }, Qt::QueuedConnection);
}

void LogStore::clear()
{
    // Deferred even on the main thread: lines written in the same turn as the clear go with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_entries.clear();
            Q_EMIT entriesChanged();
        },
        Qt::QueuedConnection);
}

QString LogStore::formattedAll() const
{
    QStringList lines;
    lines.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        lines.append(QLatin1Char('[') + formatTime(entry.date) + QStringLiteral("] ") + entry.message);
    return lines.join(QLatin1Char('\n'));
}

bool LogStore::mirrorTo(const QString& path)
{
    if (path.isEmpty())
        return false;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        write(QStringLiteral("app: cannot also write the activity log to %1 (%2)").arg(path, file->errorString()));
        return false;
    }
    m_mirror = std::move(file);
    write(QStringLiteral("app: the activity log is also written to %1").arg(path));
    return true;
}

void LogStore::append(Entry entry)
{
    if (m_mirror) {
        m_mirror->write((QLatin1Char('[') + formatTime(entry.date) + QStringLiteral("] ") + entry.message).toUtf8() +
                        '\n');
        m_mirror->flush();
    }
    m_entries.append(std::move(entry));
    if (m_entries.size() > maxEntries)
        m_entries.remove(0, m_entries.size() - maxEntries);
    Q_EMIT entriesChanged();
}

void log(const QString& message)
{
    QMutexLocker lock(&g_destinationMutex);
    if (g_destination)
        g_destination->write(message);
}
