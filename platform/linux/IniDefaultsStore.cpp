// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/IniDefaultsStore.h"

#include "platform/Platform.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

IniDefaultsStore::IniDefaultsStore()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvalin"), QStringLiteral("Orvalin"))
{
    m_unreadable = m_settings.status() == QSettings::FormatError;
}

IniDefaultsStore::IniDefaultsStore(const QString& fileName) : m_settings(fileName, QSettings::IniFormat)
{
    m_unreadable = m_settings.status() == QSettings::FormatError;
}

bool IniDefaultsStore::contains(const QString& key) const
{
    return m_settings.contains(key);
}

QVariant IniDefaultsStore::value(const QString& key) const
{
    return m_settings.value(key);
}

void IniDefaultsStore::setValue(const QString& key, const QVariant& value)
{
    beforeWrite();
    m_settings.setValue(key, value);
    afterWrite();
}

void IniDefaultsStore::remove(const QString& key)
{
    beforeWrite();
    m_settings.remove(key);
    afterWrite();
}

void IniDefaultsStore::beforeWrite()
{
    if (!m_unreadable || m_backup)
        return;
    const QString original = m_settings.fileName();
    QString target = original + QStringLiteral(".unreadable");
    if (QFileInfo::exists(target))
        target += QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (QFile::copy(original, target))
        m_backup = target;
    m_unreadable = false;
}

void IniDefaultsStore::afterWrite()
{
    m_settings.sync();
}

template <>
std::unique_ptr<DefaultsStore> Platform::createNative<DefaultsStore>()
{
    return std::make_unique<IniDefaultsStore>();
}
