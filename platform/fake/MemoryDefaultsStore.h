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
        m_unwritten = m_failure.has_value();
    }
    void setValues(const QVariantMap& values) override
    {
        m_values.insert(values);
        m_writes.append(values.keys());
        m_unwritten = m_failure.has_value();
    }
    void remove(const QString& key) override
    {
        m_values.remove(key);
        m_removedKeys.append(key);
        m_writes.append(QStringList{key});
        m_unwritten = m_failure.has_value();
    }
    /// Nothing is on disk to keep safe.
    void protectIfNoneOf(const QStringList&) override {}
    std::optional<QString> backupOfUnreadableStore() const override { return std::nullopt; }
    std::optional<QString> unreadableStoreLeftUnchanged() const override { return std::nullopt; }
    QString location() const override { return QStringLiteral("/memory/Orvalin.conf"); }
    std::optional<QString> writeFailure() const override { return m_unwritten ? m_failure : std::nullopt; }
    bool retryWrite() override
    {
        ++m_retries;
        m_unwritten = m_unwritten && m_failure.has_value();
        return !m_unwritten;
    }

    /// From now on writes fail with this reason (as a read-only file would), or succeed again with nothing; what
    /// failed is written by the next write or retryWrite() that succeeds.
    void setWriteFailure(const std::optional<QString>& reason) { m_failure = reason; }
    /// How often retryWrite() was called.
    int retries() const { return m_retries; }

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
    std::optional<QString> m_failure;
    bool m_unwritten = false;
    int m_retries = 0;
};
