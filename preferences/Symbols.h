// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>

// Small line symbols for the Preferences tabs, painted here rather than taken from the icon theme: offscreen,
// under minimal window managers and with some themes the named icons are missing, and an empty button then
// gives no hint of what it does.
namespace Symbols {

enum class Symbol {
    warningTriangle, // "exclamationmark.triangle.fill"
    checkCircle,     // "checkmark.circle.fill"
    arrowUpRight,    // "arrow.up.right.square"
    faceSmiling,     // "face.smiling"
    minusCircle,     // "minus.circle"
    plusCircle,      // "plus.circle"
};

/// The symbol drawn in color, sharp at the given logical size and the screen's device pixel ratio.
QIcon icon(Symbol symbol, const QColor& color, int size = 16);

} // namespace Symbols
