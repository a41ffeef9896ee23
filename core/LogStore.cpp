// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogStore.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

const QString LogStore::timeFormatter = QStringLiteral("HH:mm:ss");

LogStore& LogStore::shared()
{
    // Lives until the process ends, like the application's other shared objects; never deleted, so writers
    // on other threads can never reach a destroyed store.
    static LogStore* store = [] {
        auto* created = new LogStore;
        if (auto* app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return *store;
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

void LogStore::append(Entry entry)
{
    m_entries.append(std::move(entry));
    if (m_entries.size() > maxEntries)
        m_entries.remove(0, m_entries.size() - maxEntries);
    Q_EMIT entriesChanged();
}

void log(const QString& message)
{
    LogStore::shared().write(message);
}
