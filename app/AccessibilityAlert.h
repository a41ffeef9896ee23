// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

class UrlOpener;

// The alert the shell shows when the pipeline could not type into other windows.
namespace AccessibilityAlert {
/// Explains that Orvalin cannot type into other windows and offers the guide's troubleshooting section,
/// opened through urls. Any thread; the alert itself comes up on the main thread's next turn, without blocking
/// it.
void show(UrlOpener& urls, const QString& detail);
/// The troubleshooting section of the installed user guide.
QUrl accessibilityHelpURL();
} // namespace AccessibilityAlert
