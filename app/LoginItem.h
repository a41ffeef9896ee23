// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Notifier;

// Launch at login through the desktop's autostart directory: Orvalin starts with the session exactly when
// its entry $XDG_CONFIG_HOME/autostart/org.orvalin.Orvalin.desktop is there and not hidden. That file is the
// only record, so the General tab's switch always shows what the session will do.
namespace LoginItem {
enum class Status {
    notRegistered = 0,
    enabled = 1,
    requiresApproval = 2,
    notFound = 3,
};

/// Reads the registration, logs it and answers whether Orvalin starts at login.
bool isEnabled();
/// Writes or removes the autostart entry; false (logged and notified) when that failed.
bool setEnabled(Notifier& notifier, bool enabled);

/// The registration as the autostart entry shows it now, without logging.
Status status();
/// The status as the log names it: "notRegistered", "enabled", ..., or "unknown(n)" for another raw value.
QString describe(int rawStatus);
/// Where the entry lives.
QString entryPath();
/// The log line for an entry that starts program from within buildTree (where Orvalin's build puts its
/// program), or empty when program lies elsewhere, as an installed Orvalin does.
QString buildTreeWarning(const QString& program, const QString& buildTree);
/// The Exec value that starts program: quoted and escaped so that any path survives the desktop's parsing.
QString execValue(const QString& program);
} // namespace LoginItem
