// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>

class QFile;

// The in-memory activity log: the newest 200 lines, kept only on the main thread. Any thread may write;
// a line is stamped where it is written and appended when it reaches the main thread. main() makes one and
// hands it to the log window; while it exists, it is where log() writes (as qDebug() has one destination).
class LogStore final : public QObject {
    Q_OBJECT
public:
    struct Entry {
        Entry(QDateTime date, QString message) : date(std::move(date)), message(std::move(message)) {}
        QUuid id = QUuid::createUuid();
        QDateTime date;
        QString message;
    };

    static constexpr qsizetype maxEntries = 200;

    /// Becomes the destination of log() until it is destroyed (a newer store takes over until then).
    explicit LogStore(QObject* parent = nullptr);
    ~LogStore() override;
    /// Formats times as "HH:mm:ss" in the local time zone.
    static QString formatTime(const QDateTime& date);
    /// The "HH:mm:ss" pattern used for every line.
    static const QString timeFormatter;

    void write(const QString& message);
    /// Always deferred to the main queue, also when called there.
    void clear();
    /// "[HH:mm:ss] message" lines joined with a line feed; empty for an empty log.
    QString formattedAll() const;
    const QList<Entry>& entries() const { return m_entries; }
    /// From now on also appends each line, as formattedAll() writes it, to the file at path (created 0600), so
    /// that the log outlives the process: for problem reports, and for the logs a failed desktop test keeps.
    /// Says so in the log itself; false (and a log line why) when the file cannot be opened. An empty path
    /// does nothing.
    bool mirrorTo(const QString& path);

Q_SIGNALS:
    void entriesChanged();

private:
    void append(Entry entry);

    QList<Entry> m_entries;
    std::unique_ptr<QFile> m_mirror;
};

/// Writes one line to the activity log; safe from any thread. Never pass a secret.
void log(const QString& message);
