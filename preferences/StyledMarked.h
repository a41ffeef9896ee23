// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enrichment/StyleMarkers.h"

#include <QList>
#include <QString>

// The previews show a rendered template the way the rich link will look: the italic and bold markers become
// styled runs and never show as characters.
namespace StyledMarked {
/// Rich text for a QLabel: each run HTML-escaped, line breaks and runs of spaces kept, <i>/<b> around
/// styled runs.
QString html(const QString& marked);
/// The runs HTML-escaped, with <i>/<b> around styled runs.
QString runsHtml(const QList<Enrichment::StyledRun>& runs);
} // namespace StyledMarked
