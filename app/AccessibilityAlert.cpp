// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessibilityAlert.h"

#include "app/PlainAlert.h"

#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "platform/UrlOpener.h"

#include <QMessageBox>
#include <QPushButton>

QUrl AccessibilityAlert::accessibilityHelpURL()
{
    QUrl url = QUrl::fromLocalFile(QStringLiteral(ORVALIN_USER_GUIDE_PATH));
    url.setFragment(QStringLiteral("troubleshooting"));
    return url;
}

void AccessibilityAlert::show(UrlOpener& urls, const QString& detail)
{
    Dispatch::toMain([&urls, detail] {
        auto* alert = new QMessageBox;
        alert->setObjectName(QStringLiteral("accessibilityAlertMessageBox"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setIcon(QMessageBox::Warning);
        alert->setWindowTitle(AppInfo::displayName);
        alert->setText(QStringLiteral("Orvalin needs Accessibility permission"));
        alert->setInformativeText(
            QStringLiteral("The clipboard is updated, but your desktop blocked the paste because Accessibility "
                           "isn't enabled for this build of Orvalin.") +
            QStringLiteral("\n\n") +
            QStringLiteral("Click the button below, then turn the switch on for Orvalin (add it manually with the "
                           "+ button if it isn't listed yet).") +
            QStringLiteral("\n\n") + QStringLiteral("Details: ") + detail);
        QPushButton* open = alert->addButton(QStringLiteral("Open Accessibility Guide"), QMessageBox::AcceptRole);
        open->setObjectName(QStringLiteral("openAccessibilityGuideButton"));
        QPushButton* dismiss = alert->addButton(QStringLiteral("Dismiss"), QMessageBox::RejectRole);
        dismiss->setObjectName(QStringLiteral("dismissButton"));
        alert->setDefaultButton(open);
        alert->setEscapeButton(dismiss);
        // The detail is the desktop's own error text.
        PlainAlert::keepTextPlain(*alert);
        QObject::connect(open, &QPushButton::clicked, alert, [&urls] { urls.open(accessibilityHelpURL()); });
        // Modal without a nested event loop: the main thread keeps serving the restore timer and the hotkeys.
        alert->setWindowModality(Qt::ApplicationModal);
        alert->show();
        alert->raise();
        alert->activateWindow();
    });
}
