// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The user's persisted key-value configuration. Values keep their kind where the backing store can
// (the memory store does); the INI store gives text back for scalars, so readers convert.
class DefaultsStore {
public:
    DefaultsStore() = default;
    virtual ~DefaultsStore() = default;
    DefaultsStore(const DefaultsStore&) = delete;
    DefaultsStore& operator=(const DefaultsStore&) = delete;

    /// Whether any value is stored under the key.
    virtual bool contains(const QString& key) const = 0;
    /// The stored value, or an invalid QVariant when the key is absent.
    virtual QVariant value(const QString& key) const = 0;
    /// Stores the value and writes it through to disk at once.
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    /// Stores every value and writes them through to disk at once, together: values that belong together
    /// (the two halves of a hotkey) are never on disk one without the other.
    virtual void setValues(const QVariantMap& values) = 0;
    /// Removes the key and writes that through to disk at once.
    virtual void remove(const QString& key) = 0;
    /// Takes a store that holds something but none of these keys (random bytes, a file of another program)
    /// for unreadable as well: it is copied aside like one that does not parse. Call once, before any write.
    virtual void protectIfNoneOf(const QStringList& keys) = 0;
    /// Where a store that did not parse was copied aside when it was opened, before anything was written.
    virtual std::optional<QString> backupOfUnreadableStore() const = 0;
    /// A store that did not parse and could not be copied aside: it is left as it is, changes stay in memory.
    virtual std::optional<QString> unreadableStoreLeftUnchanged() const = 0;
    /// Where the values are kept, as the user would look for it (a file name); empty for a store in memory.
    virtual QString location() const = 0;
    /// Why the last write did not reach the disk (a read-only file or folder, a full disk), or nothing when every
    /// value set so far is written. Values that could not be written are still read back from memory.
    virtual std::optional<QString> writeFailure() const = 0;
    /// Writes again what a failed write left in memory only; true when nothing is left unwritten.
    virtual bool retryWrite() = 0;
};
