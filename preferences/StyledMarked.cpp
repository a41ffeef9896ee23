// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/StyledMarked.h"

#include "enrichment/StyleMarkers.h"

QString StyledMarked::html(const QString& marked)
{
    QString body;
    for (const auto& run : Enrichment::attributedFromMarked(marked)) {
        QString piece = run.text.toHtmlEscaped();
        if (run.italic)
            piece = QStringLiteral("<i>") + piece + QStringLiteral("</i>");
        if (run.bold)
            piece = QStringLiteral("<b>") + piece + QStringLiteral("</b>");
        body += piece;
    }
    // pre-wrap keeps the template's spaces and any pasted line break while still wrapping long lines.
    return QStringLiteral("<span style=\"white-space: pre-wrap;\">") + body + QStringLiteral("</span>");
}
