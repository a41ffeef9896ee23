// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/ClipboardSnapshot.h"

#include "platform/Pasteboard.h"

#include <QSet>

namespace {
const QSet<QString>& textTypes()
{
    static const QSet<QString> types{PasteboardType::string,     PasteboardType::html, PasteboardType::rtf,
                                     PasteboardType::rtfd,       PasteboardType::url,  PasteboardType::fileURL,
                                     PasteboardType::tabularText};
    return types;
}
} // namespace

std::optional<ClipboardSnapshot> ClipboardSnapshot::capture(Pasteboard& pasteboard)
{
    const auto pasteboardItems = pasteboard.items();
    if (!pasteboardItems)
        return std::nullopt;
    ClipboardSnapshot snapshot;
    for (const PasteboardItem& item : *pasteboardItems) {
        QList<Flavour> kept;
        for (const QString& type : item.types()) {
            if (!textTypes().contains(type))
                continue;
            if (const auto data = item.dataForType(type))
                kept.append({type, *data});
        }
        snapshot.items.append(kept);
    }
    return snapshot;
}

void ClipboardSnapshot::restore(Pasteboard& pasteboard) const
{
    QList<PasteboardItem> newItems;
    for (const QList<Flavour>& kept : items) {
        if (kept.isEmpty())
            continue;
        PasteboardItem item;
        for (const auto& [type, data] : kept)
            item.setData(data, type);
        newItems.append(item);
    }
    if (newItems.isEmpty())
        return;
    pasteboard.clearContents();
    pasteboard.writeItems(newItems);
}
