// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PasteFormat.h"

#include <QString>

// Writes an enriched link to the general pasteboard in one of the output formats.
class Pasteboard;

namespace Clipboard {
/// The plain text that the format puts on the clipboard (also used in notifications).
QString plainRepresentation(const QString& displayText, const QString& url, PasteFormat format);
/// Clears the clipboard, writes the format's flavours and returns the plain text written.
QString write(Pasteboard& pasteboard, const QString& displayText, const QString& url, PasteFormat format);
} // namespace Clipboard
