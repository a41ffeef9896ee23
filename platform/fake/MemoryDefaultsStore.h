// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DefaultsStore.h"

#include <QVariantMap>

// Keeps values with their kinds in memory, as a fresh user-defaults domain would.
class MemoryDefaultsStore final : public DefaultsStore {
public:
    MemoryDefaultsStore() = default;
    explicit MemoryDefaultsStore(QVariantMap values) : m_values(std::move(values)) {}

    bool contains(const QString& key) const override { return m_values.contains(key); }
    QVariant value(const QString& key) const override { return m_values.value(key); }
    void setValue(const QString& key, const QVariant& value) override
    {
        m_values.insert(key, value);
        ++m_writes;
    }
    void remove(const QString& key) override
    {
        m_values.remove(key);
        ++m_writes;
    }
    std::optional<QString> backupOfUnreadableStore() const override { return std::nullopt; }

    const QVariantMap& values() const { return m_values; }
    int writeCount() const { return m_writes; }

private:
    QVariantMap m_values;
    int m_writes = 0;
};
