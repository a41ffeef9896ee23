// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DisplayPlatform.h"

#include <QtGlobal>

QByteArray DisplayPlatform::choose(const Session& session)
{
    if (!session.qpaPlatform.isEmpty())
        return {};
    const bool wayland = !session.waylandDisplay.isEmpty() || session.sessionType == "wayland";
    if (wayland && !session.display.isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

DisplayPlatform::Session DisplayPlatform::fromEnvironment()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY")};
}

QString DisplayPlatform::applyToEnvironment()
{
    const Session session = fromEnvironment();
    const QByteArray platform = choose(session);
    if (platform.isEmpty())
        return {};
    qputenv("QT_QPA_PLATFORM", platform);
    return QStringLiteral("app: Wayland session, running through XWayland (DISPLAY=%1)")
        .arg(QString::fromLocal8Bit(session.display));
}
