// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "platform/DefaultsStore.h"

#include <QMetaType>

QString Settings::updateFeedURL() const
{
    if (!m_updateFeedURL) {
        const QVariant value = m_defaults.value(QStringLiteral("updateFeedURL"));
        m_updateFeedURL = value.typeId() == QMetaType::QString ? value.toString().trimmed() : QString();
    }
    return *m_updateFeedURL;
}
