// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/PreferencesTab.h"

#include <QRectF>

class QPainter;

// Orvalin's own sidebar artwork: a rounded tile per tab with a glyph drawn as vector paths (gear,
// checklist, document, person, key), so the icons stay crisp at any scale and need no icon theme.
namespace TileGlyphs {
inline constexpr qreal tileSize = 32;
inline constexpr qreal tileRadius = 8;

/// Paints the tab's tile (with its soft shadow) and glyph into the square rect.
void paintTile(QPainter& painter, PreferencesTab tab, const QRectF& rect);
} // namespace TileGlyphs
