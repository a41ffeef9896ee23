// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Pasteboard.h"

#include <QByteArray>
#include <QString>

// Reads the CLIPBOARD selection over a connection of its own, so that a read can run on a pool thread while the
// main thread goes on: Qt's clipboard answers only on the main thread and waits there for the owner. Used to
// look at a copy as soon as it is made, when nobody is waiting for it yet; never for Orvalin's own contents.
namespace X11SelectionReader {
/// The plain-text (UTF-8) and HTML flavours the owner offers, each cut at maxBytes, asked within timeoutMs in
/// all. Blocks its thread; nothing when no X display can be reached or the owner does not answer.
PasteboardItem readText(const QByteArray& display, qsizetype maxBytes, int timeoutMs);
} // namespace X11SelectionReader
