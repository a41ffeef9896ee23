// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What the tests of the built orvalin binary set up around it: a home of its own under a temporary directory
// (settings file, runtime directory), the token in the session's keyring, and the X test desktop's clipboard
// and tray as another program sees them.
namespace EndToEnd {
/// The site every end-to-end test sets up.
inline const QString kSiteURL = QStringLiteral("https://acme.atlassian.net");

/// The settings a user has after setting up the Cloud site, with the API gateway on the local service, plus
/// more; the file's status once written.
QSettings::Status writeSettings(const QString& home, const QString& email, const QString& cloudId,
                                const QString& gatewayURL, const QVariantMap& more = {});
/// The private runtime directory under home; false when it could not be made.
bool makeRuntimeDirectory(const QString& home);
/// This process's environment with the configuration and runtime directories under home.
QProcessEnvironment environment(const QString& home);
/// That environment with Qt's X11 platform plugin.
QProcessEnvironment x11Environment(const QString& home);

/// Stores the token where Orvalin looks for it, the session's keyring; false when the keyring refused.
bool storeToken(const QString& token);
/// Removes the token from the session's keyring.
void forgetToken();

/// Runs a short command (xdotool, xclip and the like), with input on its standard input when given, and waits
/// for it; what it printed, or a note when it could not start.
QString run(const QString& program, const QStringList& arguments, const QByteArray& input = {});
/// The text on the CLIPBOARD, as another program reads it.
QString clipboardText();
/// Whether a window of Orvalin's, its tray icon once it is docked, is on the X desktop.
bool trayIconShown();
/// What another program copying text does: xclip takes the CLIPBOARD and serves it from the background.
void copyWithXclip(const QString& text);
} // namespace EndToEnd
