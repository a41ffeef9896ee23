// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DefaultsStore.h"

#include <QSet>
#include <QSettings>
#include <QVariantMap>

// $XDG_CONFIG_HOME/Orvalin/Orvalin.conf in INI format through QSettings, synced on every write. QSettings keeps the
// lines of a damaged file that it can parse and, on the next write, saves only those: the rest of the user's file would
// be gone. A value it cannot load (an "@Variant(...)" of an unknown type) it saves as "@Invalid()". So a file that does
// not parse, holds such a value, or holds bytes but none of Orvalin's keys is copied aside before anything is written;
// when no verified copy can be made, the file is never written and changes live only in memory for this run.
class IniDefaultsStore final : public DefaultsStore {
public:
    IniDefaultsStore();
    /// For tests: a store on an explicit file.
    explicit IniDefaultsStore(const QString& fileName);

    bool contains(const QString& key) const override;
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void setValues(const QVariantMap& values) override;
    void remove(const QString& key) override;
    void protectIfNoneOf(const QStringList& keys) override;
    std::optional<QString> backupOfUnreadableStore() const override { return m_backup; }
    std::optional<QString> unreadableStoreLeftUnchanged() const override;
    QString location() const override { return fileName(); }
    std::optional<QString> writeFailure() const override;
    bool retryWrite() override;

    QString fileName() const { return m_settings.fileName(); }
    /// $XDG_CONFIG_HOME/Orvalin/Orvalin.conf (~/.config when the variable is unset).
    static QString defaultFileName();

    /// How many names next to the file are tried for the copy of a file that does not parse.
    static constexpr int maxBackupNames = 100;
    /// The name tried for the copy at attempt (0-based): "<file>.unreadable", then "<file>.unreadable-1", ...
    static QString backupName(const QString& fileName, int attempt);

    /// Which file a name is now: QSettings saves by writing a new file and renaming it over the old one, so a save
    /// that worked leaves another inode or time behind.
    struct FileStamp {
        bool exists = false;
        quint64 inode = 0;
        qint64 modified = 0;
        bool operator==(const FileStamp&) const = default;
    };

private:
    /// The keys whose values do not load.
    QStringList keysThatDoNotLoad() const;
    /// Copies the file aside; true when a verified copy was made.
    bool protectUnreadableFile();
    /// Writes the file, keeping it and a new one 0600.
    void sync();
    /// Why the file or its folder cannot be written now, in words.
    QString whyNotWritable() const;

    QSettings m_settings;
    std::optional<QString> m_backup;
    // Set when the file did not parse and could not be copied: writes go here instead of to the file.
    bool m_memoryOnly = false;
    QVariantMap m_overlay;
    QSet<QString> m_removed;
    // Set while values are set that the file does not hold yet: QSettings keeps them and writes them with its next
    // sync that succeeds.
    std::optional<QString> m_writeFailure;
    FileStamp m_failedStamp;
};
