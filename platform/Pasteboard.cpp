// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Pasteboard.h"

QList<QString> PasteboardItem::types() const
{
    QList<QString> result;
    result.reserve(flavours.size());
    for (const auto& flavour : flavours)
        result.append(flavour.first);
    return result;
}

void PasteboardItem::mergeFrom(const QList<PasteboardItem>& items)
{
    for (const PasteboardItem& item : items) {
        for (const auto& flavour : item.flavours) {
            if (!dataForType(flavour.first))
                flavours.append(flavour);
        }
    }
}

std::optional<QByteArray> PasteboardItem::dataForType(const QString& type) const
{
    for (const auto& flavour : flavours) {
        if (flavour.first == type)
            return flavour.second;
    }
    return std::nullopt;
}

void PasteboardItem::setData(const QByteArray& data, const QString& type)
{
    for (auto& flavour : flavours) {
        if (flavour.first == type) {
            flavour.second = data;
            return;
        }
    }
    flavours.append({type, data});
}

std::optional<QByteArray> Pasteboard::dataForType(const QString& type)
{
    const auto all = items();
    if (!all || all->isEmpty())
        return std::nullopt;
    return all->front().dataForType(type);
}

QStringList Pasteboard::offeredTypes()
{
    QStringList types;
    if (const auto all = items()) {
        for (const PasteboardItem& item : *all) {
            for (const QString& type : item.types()) {
                if (!types.contains(type))
                    types.append(type);
            }
        }
    }
    return types;
}
