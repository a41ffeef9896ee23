// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/StyledMarked.h"

#include "enrichment/StyleMarkers.h"

QString StyledMarked::runsHtml(const QList<Enrichment::StyledRun>& runs)
{
    QString body;
    for (const auto& run : runs) {
        QString piece = run.text.toHtmlEscaped();
        if (run.italic)
            piece = QStringLiteral("<i>") + piece + QStringLiteral("</i>");
        if (run.bold)
            piece = QStringLiteral("<b>") + piece + QStringLiteral("</b>");
        body += piece;
    }
    return body;
}

QString StyledMarked::html(const QString& marked)
{
    // pre-wrap keeps the template's spaces and any pasted line break while still wrapping long lines.
    return QStringLiteral("<span style=\"white-space: pre-wrap;\">") +
           runsHtml(Enrichment::attributedFromMarked(marked)) + QStringLiteral("</span>");
}
