// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/FlavourMimeData.h"

#include <QStringList>
#include <QVariant>

FlavourMimeData::FlavourMimeData(const QList<QPair<QString, QByteArray>>& flavours) : m_flavours(flavours) {}

QStringList FlavourMimeData::formats() const
{
    QStringList types;
    types.reserve(m_flavours.size());
    for (const auto& flavour : m_flavours)
        types.append(flavour.first);
    return types;
}

bool FlavourMimeData::hasFormat(const QString& mimeType) const
{
    for (const auto& flavour : m_flavours) {
        if (flavour.first == mimeType)
            return true;
    }
    return false;
}

QVariant FlavourMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    for (const auto& flavour : m_flavours) {
        if (flavour.first != mimeType)
            continue;
        // Qt asks for text as a string (QMimeData::text()) and for everything else as bytes.
        if (type.id() == QMetaType::QString)
            return QString::fromUtf8(flavour.second);
        return flavour.second;
    }
    return {};
}
