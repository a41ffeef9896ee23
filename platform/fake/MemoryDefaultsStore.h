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
        m_writtenKeys.append(key);
    }
    void remove(const QString& key) override
    {
        m_values.remove(key);
        m_removedKeys.append(key);
        m_writtenKeys.append(key);
    }
    /// Nothing is on disk to keep safe.
    void protectIfNoneOf(const QStringList&) override {}
    std::optional<QString> backupOfUnreadableStore() const override { return std::nullopt; }
    std::optional<QString> unreadableStoreLeftUnchanged() const override { return std::nullopt; }

    const QVariantMap& values() const { return m_values; }
    /// Number of setValue and remove calls so far.
    int writeCount() const { return int(m_writtenKeys.size()); }
    /// The key of every setValue and remove call, in order.
    const QStringList& writtenKeys() const { return m_writtenKeys; }
    /// The key of every remove call, in order.
    const QStringList& removedKeys() const { return m_removedKeys; }
    /// Forgets the recorded calls (the values stay).
    void clearRecord()
    {
        m_writtenKeys.clear();
        m_removedKeys.clear();
    }

private:
    QVariantMap m_values;
    QStringList m_writtenKeys;
    QStringList m_removedKeys;
};
