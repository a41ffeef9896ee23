// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Which Qt platform plugin Orvalin runs on. Its hotkey grabs, clipboard ownership and typed paste work
// through X11; in a Wayland session it therefore runs as an X client of XWayland when the session has one.
// The choice is made before the application object exists, and a platform the user set is left alone.
namespace DisplayPlatform {

struct Session {
    QByteArray qpaPlatform;    // QT_QPA_PLATFORM
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray sessionType;    // XDG_SESSION_TYPE
    QByteArray display;        // DISPLAY
};

/// The platform plugin to ask Qt for, or empty to leave Qt's own choice (or the user's) in place.
QByteArray choose(const Session& session);
/// The session as the environment describes it.
Session fromEnvironment();
/// Sets QT_QPA_PLATFORM when choose() asks for a plugin; the line for the log, or empty.
QString applyToEnvironment();

} // namespace DisplayPlatform
