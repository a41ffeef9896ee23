// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enrichment/StyleMarkers.h"

#include <QString>

/// Expected texts are written with ‹ › for italic and « » for bold, so that test rows stay readable; this
/// turns them into the style markers the renderer writes.
inline QString marked(QString text)
{
    text.replace(u'\u2039', Enrichment::italicOpen);
    text.replace(u'\u203A', Enrichment::italicClose);
    text.replace(u'\u00AB', Enrichment::boldOpen);
    text.replace(u'\u00BB', Enrichment::boldClose);
    return text;
}
