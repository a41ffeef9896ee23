// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "platform/DefaultsStore.h"

QStringList Settings::pasteKeyEntries() const
{
    // The INI store gives a line with commas back as a list, and one without as text.
    const QVariant value = m_defaults.value(QStringLiteral("pasteKeys"));
    QStringList entries;
    if (value.typeId() == QMetaType::QStringList)
        entries = value.toStringList();
    else if (value.typeId() == QMetaType::QString)
        entries = value.toString().split(u',');
    QStringList kept;
    for (const QString& entry : std::as_const(entries)) {
        if (const QString trimmed = entry.trimmed(); !trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept;
}
