// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enrichment/StyleMarkers.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Orvalin's own RTF output for the rich link: Qt reads and writes HTML but has no RTF writer. The document
// holds one paragraph of styled runs, optionally wrapped in a HYPERLINK field. It names no font and no size,
// so that a word processor sets the pasted text like the text around it; a link is underlined and in link
// blue, as the program's own links are, since a field alone shows as plain text in Writer. Everything that
// comes from outside (summaries, titles, URLs) is escaped, so no text can open or close a group or start a
// control word.
namespace RtfWriter {

/// One line of a document: styled runs, with a link a hyperlink field to it spanning them.
struct Line {
    QList<Enrichment::StyledRun> runs;
    std::optional<QString> link;
};

/// The document for the runs; with a link, a hyperlink field to it spans the whole text.
QByteArray document(const QList<Enrichment::StyledRun>& runs, const std::optional<QString>& link);
/// The document for several lines in one paragraph, separated by line breaks (\line).
QByteArray document(const QList<Line>& lines);

/// Text as RTF: "\", "{", "}" escaped, line breaks and tabs as control words, every other character outside
/// printable ASCII as \uN? with N the UTF-16 unit as a signed 16-bit number.
QByteArray escapeText(QStringView text);

} // namespace RtfWriter
