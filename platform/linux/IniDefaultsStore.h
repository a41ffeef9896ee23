// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DefaultsStore.h"

#include <QSettings>

// $XDG_CONFIG_HOME/Orvalin/Orvalin.conf through QSettings. QSettings drops lines it cannot parse and would
// write the rest back without them, so an unreadable file is copied aside before the first write.
class IniDefaultsStore final : public DefaultsStore {
public:
    IniDefaultsStore();
    /// For tests: a store on an explicit file.
    explicit IniDefaultsStore(const QString& fileName);

    bool contains(const QString& key) const override;
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    std::optional<QString> backupOfUnreadableStore() const override { return m_backup; }

    QString fileName() const { return m_settings.fileName(); }

private:
    void beforeWrite();
    void afterWrite();

    QSettings m_settings;
    bool m_unreadable = false;
    std::optional<QString> m_backup;
};
