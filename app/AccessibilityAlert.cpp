// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessibilityAlert.h"

#include "app/DisplayPlatform.h"
#include "app/PlainAlert.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "platform/UrlOpener.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

bool AccessibilityAlert::isWaylandSession()
{
    const DisplayPlatform::Session session = DisplayPlatform::fromEnvironment();
    return !session.waylandDisplay.isEmpty() || session.sessionType == "wayland";
}

AccessibilityAlert::Texts AccessibilityAlert::texts(PasteObstacle obstacle, bool wayland)
{
    switch (obstacle) {
    case PasteObstacle::keyboardGrabbed:
        return {QCoreApplication::translate("AccessibilityAlert", "Another program holds the keyboard"),
                QCoreApplication::translate(
                    "AccessibilityAlert",
                    "The link is on your clipboard, but Orvalin did not type the paste: the screen is locked, or a "
                    "password prompt, a screen locker or an open menu of another program holds the keyboard.\n\n"
                    "Unlock the screen or close that prompt or menu, then paste the link yourself with Ctrl+V.")};
    case PasteObstacle::noKeyInjection:
    case PasteObstacle::unreachableWindow:
        if (!wayland) {
            return {
                QCoreApplication::translate("AccessibilityAlert", "The X server does not let Orvalin type"),
                QCoreApplication::translate(
                    "AccessibilityAlert",
                    "Orvalin types the paste shortcut through the X server's XTEST extension, and this X server "
                    "does not offer it. Your clipboard is unchanged.\n\n"
                    "X servers offer XTEST unless started without it: a remote-desktop or kiosk server may leave it "
                    "out (check with \"xdpyinfo | grep XTEST\"). Enable it in the server's settings, or use Enrich "
                    "Clipboard Only and paste the link yourself with Ctrl+V.")};
        }
        return {QCoreApplication::translate("AccessibilityAlert", "Orvalin cannot type into this window"),
                QCoreApplication::translate(
                    "AccessibilityAlert",
                    "The link is on your clipboard, but this Wayland desktop gives Orvalin no way to type into the "
                    "window that has the focus.\n\n"
                    "On GNOME and KDE Plasma, allow Orvalin to control the keyboard when the desktop's Remote Desktop "
                    "prompt asks (quit and start Orvalin again to be asked again). On sway and other wlroots desktops "
                    "the compositor must offer the virtual keyboard protocol. Windows running through XWayland are "
                    "always reached. Meanwhile, paste the link yourself with Ctrl+V.")};
    }
    return {};
}

QUrl AccessibilityAlert::helpURL(PasteObstacle obstacle, bool wayland)
{
    QUrl url = QUrl::fromLocalFile(QStringLiteral(ORVALIN_USER_GUIDE_PATH));
    if (obstacle == PasteObstacle::keyboardGrabbed)
        url.setFragment(QStringLiteral("paste-keyboard-held"));
    else
        url.setFragment(wayland ? QStringLiteral("paste-wayland") : QStringLiteral("paste-x11"));
    return url;
}

void AccessibilityAlert::show(UrlOpener& urls, PasteObstacle obstacle, const QString& detail)
{
    Dispatch::toMain([&urls, obstacle, detail] {
        const bool wayland = isWaylandSession();
        const Texts said = texts(obstacle, wayland);
        auto* alert = new QMessageBox;
        alert->setObjectName(QStringLiteral("accessibilityAlertMessageBox"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setIcon(QMessageBox::Warning);
        alert->setWindowTitle(AppInfo::displayName);
        alert->setText(said.heading);
        alert->setInformativeText(
            detail.isEmpty() ? said.explanation
                             : said.explanation + QStringLiteral("\n\n") +
                                   QCoreApplication::translate("AccessibilityAlert", "Details: %1").arg(detail));
        QPushButton* open = alert->addButton(QCoreApplication::translate("AccessibilityAlert", "Open the User Guide"),
                                             QMessageBox::AcceptRole);
        open->setObjectName(QStringLiteral("openAccessibilityGuideButton"));
        QPushButton* dismiss =
            alert->addButton(QCoreApplication::translate("AccessibilityAlert", "Dismiss"), QMessageBox::RejectRole);
        dismiss->setObjectName(QStringLiteral("dismissButton"));
        alert->setDefaultButton(open);
        alert->setEscapeButton(dismiss);
        // The detail is the desktop's own error text.
        PlainAlert::keepTextPlain(*alert);
        const QUrl help = helpURL(obstacle, wayland);
        QObject::connect(open, &QPushButton::clicked, alert, [&urls, help] { urls.open(help); });
        // Modal without a nested event loop: the main thread keeps serving the restore timer and the hotkeys.
        alert->setWindowModality(Qt::ApplicationModal);
        alert->show();
        alert->raise();
        alert->activateWindow();
    });
}
