// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace Enrichment {
/// Explains that Orvalin cannot type into other windows and offers the guide's troubleshooting section. Any
/// thread; the alert itself always comes up on the main thread, without blocking it.
void showAccessibilityAlert(const QString& detail);
/// The troubleshooting section of the installed user guide.
QUrl accessibilityHelpURL();
} // namespace Enrichment
