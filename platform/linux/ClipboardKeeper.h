// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// On X11 the clipboard's contents live in the program that owns it: when Orvalin exits owning it, the
// clipboard is empty. Where no clipboard manager takes the contents over, a keeper does: Orvalin's own
// executable started in a mode of its own, detached into a session of its own, which owns the CLIPBOARD with
// the same flavours and serves them until another program takes the clipboard, then exits (as command-line
// clipboard tools do). The flavours travel over a socket pair; the keeper answers "ready" once it owns the
// clipboard.
namespace ClipboardKeeper {
/// True when the command line starts the keeper instead of Orvalin.
bool isRequested(int argc, char** argv);
/// The keeper itself: reads the flavours from standard input, owns the clipboard, serves it; returns the exit code.
int run(int argc, char** argv);
/// Starts a keeper for these flavours; true once it owns the clipboard, at most readyWithinMs from now.
bool start(const QList<QPair<QString, QByteArray>>& flavours, int readyWithinMs);
} // namespace ClipboardKeeper
