// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class Pasteboard;

// The text-like flavours of the user's clipboard, item by item, so that they can be put back after a paste.
// Images, file contents and programs' private types are left out on purpose: they are never restored.
struct ClipboardSnapshot {
    using Flavour = QPair<QString, QByteArray>;
    /// One list per clipboard item, in clipboard order, each with the kept flavours in the item's order.
    QList<QList<Flavour>> items;

    /// The clipboard's text-like flavours, or nothing when the clipboard gives no item list at all.
    static std::optional<ClipboardSnapshot> capture(Pasteboard& pasteboard);
    /// Puts the kept flavours back; a snapshot with nothing kept leaves the clipboard alone.
    void restore(Pasteboard& pasteboard) const;

    bool operator==(const ClipboardSnapshot&) const = default;
};
