// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DefaultsStore.h"

#include <QStringList>
#include <QVariantMap>

// Keeps values with their kinds in memory, as a fresh user-defaults domain would, and records every write.
class MemoryDefaultsStore final : public DefaultsStore {
public:
    MemoryDefaultsStore() = default;
    explicit MemoryDefaultsStore(QVariantMap values) : m_values(std::move(values)) {}

    bool contains(const QString& key) const override { return m_values.contains(key); }
    QVariant value(const QString& key) const override { return m_values.value(key); }
    void setValue(const QString& key, const QVariant& value) override
    {
        m_values.insert(key, value);
        m_writes.append(QStringList{key});
    }
    void setValues(const QVariantMap& values) override
    {
        m_values.insert(values);
        m_writes.append(values.keys());
    }
    void remove(const QString& key) override
    {
        m_values.remove(key);
        m_removedKeys.append(key);
        m_writes.append(QStringList{key});
    }
    /// Nothing is on disk to keep safe.
    void protectIfNoneOf(const QStringList&) override {}
    std::optional<QString> backupOfUnreadableStore() const override { return std::nullopt; }
    std::optional<QString> unreadableStoreLeftUnchanged() const override { return std::nullopt; }

    const QVariantMap& values() const { return m_values; }
    /// Number of writes (setValue, setValues and remove calls) so far.
    int writeCount() const { return int(m_writes.size()); }
    /// The keys of every write, in order.
    QStringList writtenKeys() const
    {
        QStringList keys;
        for (const QStringList& write : m_writes)
            keys += write;
        return keys;
    }
    /// The keys of each write, one list per write, in order.
    const QList<QStringList>& writes() const { return m_writes; }
    /// The key of every remove call, in order.
    const QStringList& removedKeys() const { return m_removedKeys; }
    /// Forgets the recorded calls (the values stay).
    void clearRecord()
    {
        m_writes.clear();
        m_removedKeys.clear();
    }

private:
    QVariantMap m_values;
    QList<QStringList> m_writes;
    QStringList m_removedKeys;
};
