// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PasteFormat.h"

#include <QList>
#include <QString>

#include <optional>

// Writes an enriched link to the general pasteboard in one of the output formats.
class Pasteboard;

namespace Clipboard {
/// Where the paste lands. A terminal runs what a line break ends, so it gets one line: a list's links
/// separated by spaces, and no text that ends with a line break. Elsewhere a list has one link per line.
enum class Destination { anywhere, terminal };

/// The text with every line break and other vertical space (CR, LF, VT, FF, NEL, U+2028, U+2029) turned
/// into a space, and none at its end.
QString oneLine(const QString& text);

/// One link of a pasted list. Without a display text (its fetch failed) the link stands as its bare URL.
struct ListItem {
    std::optional<QString> displayText;
    QString url;

    bool operator==(const ListItem&) const = default;
};

/// The plain text that the format puts on the clipboard (also used in notifications).
QString plainRepresentation(const QString& displayText, const QString& url, PasteFormat format);
/// Clears the clipboard, writes the format's flavours and returns the plain text written.
QString write(Pasteboard& pasteboard, const QString& displayText, const QString& url, PasteFormat format,
              Destination destination = Destination::anywhere);
/// The plain text of a list in the format: one line per item, joined by line feeds; for a terminal one line,
/// the items joined by spaces.
QString plainListRepresentation(const QList<ListItem>& items, PasteFormat format,
                                Destination destination = Destination::anywhere);
/// Clears the clipboard and writes the list in the format: a rich link puts one anchor per item into the
/// HTML, separated by <br>, and one hyperlink per line into the RTF. Returns the plain text written.
QString writeList(Pasteboard& pasteboard, const QList<ListItem>& items, PasteFormat format,
                  Destination destination = Destination::anywhere);
} // namespace Clipboard
