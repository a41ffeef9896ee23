// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TerminationSignals.h"
#include "core/AppInfo.h"
#include "core/LogStore.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::displayName);
    QApplication::setOrganizationName(AppInfo::displayName);
    QApplication::setApplicationVersion(AppInfo::version);
    QApplication::setDesktopFileName(AppInfo::bundleIdentifier);
    QApplication::setQuitOnLastWindowClosed(false);

    TerminationSignals terminationSignals;
    log(QStringLiteral("app: launched (version ") + AppInfo::version + QLatin1Char(')'));
    return app.exec();
}
