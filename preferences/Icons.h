// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The Preferences window's symbols and sidebar tiles, kept as SVG in the resources so they need no icon
// theme (minimal window managers and the offscreen platform have none) and stay sharp at every scale.
namespace Icons {
/// A one-colour symbol ("warning", "check-circle", "face-smiling", ...) painted in color.
QIcon symbol(const QString& name, const QColor& color, int size = 16);
/// Full-colour artwork ("tab-general", ...), as drawn.
QIcon artwork(const QString& name, int size = 32);
} // namespace Icons
