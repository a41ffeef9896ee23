// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class Pasteboard;

// The user's clipboard, item by item and flavour by flavour, so that it can be put back after a paste exactly
// as it was: every flavour the owner offers (images, programs' private types and all), byte for byte, in the
// owner's order. A copy too large to hold twice keeps only its text-like flavours.
struct ClipboardSnapshot {
    using Flavour = QPair<QString, QByteArray>;
    /// Every flavour is kept while all of them together come to at most this; past it, the text-like ones.
    static constexpr qsizetype keepEverythingUpTo = qsizetype(32) * 1024 * 1024;

    /// One list per clipboard item, in clipboard order, each with the kept flavours in the item's order.
    QList<QList<Flavour>> items;
    /// The flavours offered came to more than keepEverythingUpTo, so only the text-like ones were kept.
    bool keptTextOnly = false;
    /// What the clipboard offered, in bytes, all flavours together.
    qsizetype offeredBytes = 0;

    /// The clipboard's flavours, or nothing when the clipboard gives no item list at all.
    static std::optional<ClipboardSnapshot> capture(Pasteboard& pasteboard);
    /// Whether the type is a text-like flavour (plain text under any of its names, HTML, RTF, URI lists…).
    static bool isTextLike(const QString& type);
    /// Whether any flavour was kept.
    bool holdsSomething() const;
    /// Puts the kept flavours back and tells whether it did; a snapshot with nothing kept leaves the clipboard
    /// alone.
    bool restore(Pasteboard& pasteboard) const;

    bool operator==(const ClipboardSnapshot&) const = default;
};
