// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PasteFormat.h"

#include <QList>
#include <QString>

#include <optional>

// Writes an enriched link to the general pasteboard in one of the output formats.
class Pasteboard;

namespace Clipboard {
/// One link of a pasted list. Without a display text (its fetch failed) the link stands as its bare URL.
struct ListItem {
    std::optional<QString> displayText;
    QString url;

    bool operator==(const ListItem&) const = default;
};

/// The plain text that the format puts on the clipboard (also used in notifications).
QString plainRepresentation(const QString& displayText, const QString& url, PasteFormat format);
/// Clears the clipboard, writes the format's flavours and returns the plain text written.
QString write(Pasteboard& pasteboard, const QString& displayText, const QString& url, PasteFormat format);
/// The plain text of a list in the format: one line per item, joined by line feeds.
QString plainListRepresentation(const QList<ListItem>& items, PasteFormat format);
/// Clears the clipboard and writes the list in the format: a rich link puts one anchor per item into the
/// HTML, separated by <br>, and one hyperlink per line into the RTF. Returns the plain text written.
QString writeList(Pasteboard& pasteboard, const QList<ListItem>& items, PasteFormat format);
} // namespace Clipboard
