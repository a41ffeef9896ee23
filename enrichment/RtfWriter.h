// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enrichment/StyleMarkers.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Orvalin's own RTF output for the rich link: Qt reads and writes HTML but has no RTF writer. The document
// holds one paragraph of styled runs in one font, optionally wrapped in a HYPERLINK field. Everything that
// comes from outside (summaries, titles, URLs) is escaped, so no text can open or close a group or start a
// control word.
namespace RtfWriter {

/// The font the runs are set in.
struct Font {
    QString family;
    /// Size in points.
    qreal pointSize = 12;
};

/// The desktop's general font, at its size; what a pasted link looks like next to other text.
Font systemFont();

/// One line of a document: styled runs, with a link a hyperlink field to it spanning them.
struct Line {
    QList<Enrichment::StyledRun> runs;
    std::optional<QString> link;
};

/// The document for the runs; with a link, a hyperlink field to it spans the whole text.
QByteArray document(const QList<Enrichment::StyledRun>& runs, const std::optional<QString>& link, const Font& font);
/// The document for several lines in one paragraph, separated by line breaks (\line).
QByteArray document(const QList<Line>& lines, const Font& font);

/// Text as RTF: "\", "{", "}" escaped, line breaks and tabs as control words, every other character outside
/// printable ASCII as \uN? with N the UTF-16 unit as a signed 16-bit number.
QByteArray escapeText(QStringView text);

} // namespace RtfWriter
