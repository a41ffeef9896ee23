// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/CopiedText.h"

std::optional<QString> CopiedText::stringForType(const QString& type)
{
    const std::optional<QByteArray> bytes = m_item.dataForType(type);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}
