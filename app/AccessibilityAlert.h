// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enrichment/PipelineHost.h"

#include <QString>
#include <QUrl>

class UrlOpener;

// The paste alert: what stopped Orvalin typing the paste into the focused window, said in the terms of the
// desktop it runs on, with a button to the user guide's section on it.
namespace AccessibilityAlert {
/// The alert's two texts for an obstacle; wayland says whether this is a Wayland session.
struct Texts {
    QString heading;
    QString explanation;
};
Texts texts(PasteObstacle obstacle, bool wayland);
/// Whether Orvalin runs in a Wayland session (also when its windows go through XWayland).
bool isWaylandSession();
/// Shows the alert for obstacle, with the guide's matching section opened through urls. Any thread; the alert
/// itself comes up on the main thread's next turn, without blocking it. detail, when not empty, is what the
/// desktop said.
void show(UrlOpener& urls, PasteObstacle obstacle, const QString& detail);
/// The section of the installed user guide that explains the obstacle.
QUrl helpURL(PasteObstacle obstacle, bool wayland);
} // namespace AccessibilityAlert
