// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/ClipboardSnapshot.h"

#include "platform/Pasteboard.h"

#include <QSet>

#include <algorithm>

bool ClipboardSnapshot::isTextLike(const QString& type)
{
    // Orvalin's own names, and the other names programs offer plain text under.
    static const QSet<QString> types{PasteboardType::string,        PasteboardType::html,
                                     PasteboardType::rtf,           PasteboardType::rtfd,
                                     PasteboardType::url,           PasteboardType::fileURL,
                                     PasteboardType::tabularText,   QStringLiteral("text/plain;charset=utf-8"),
                                     QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"),
                                     QStringLiteral("TEXT")};
    return types.contains(type);
}

std::optional<ClipboardSnapshot> ClipboardSnapshot::capture(Pasteboard& pasteboard)
{
    const auto pasteboardItems = pasteboard.items();
    if (!pasteboardItems)
        return std::nullopt;
    ClipboardSnapshot snapshot;
    for (const PasteboardItem& item : *pasteboardItems) {
        for (const auto& flavour : item.flavours)
            snapshot.offeredBytes += flavour.second.size();
    }
    snapshot.keptTextOnly = snapshot.offeredBytes > keepEverythingUpTo;
    for (const PasteboardItem& item : *pasteboardItems) {
        QList<Flavour> kept;
        for (const auto& flavour : item.flavours) {
            if (!snapshot.keptTextOnly || isTextLike(flavour.first))
                kept.append(flavour);
        }
        snapshot.items.append(kept);
    }
    return snapshot;
}

bool ClipboardSnapshot::holdsSomething() const
{
    return std::any_of(items.cbegin(), items.cend(), [](const QList<Flavour>& kept) { return !kept.isEmpty(); });
}

bool ClipboardSnapshot::restore(Pasteboard& pasteboard) const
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
        return false;
    pasteboard.clearContents();
    pasteboard.writeItems(newItems);
    return true;
}
