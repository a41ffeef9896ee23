// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateController.h"

#include "app/PlainAlert.h"
#include "app/ShellWindow.h"

#include "core/AppInfo.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "platform/HttpClient.h"
#include "platform/UrlOpener.h"

#include <QMessageBox>
#include <QPushButton>

UpdateController::UpdateController(Settings& settings, HttpClient& http, UrlOpener& urls, QObject* parent)
    : QObject(parent), m_settings(settings), m_http(http), m_urls(urls)
{
}

UpdateController::~UpdateController()
{
    if (m_request)
        m_request->cancel();
    if (m_alert)
        delete m_alert.data();
}

void UpdateController::checkForUpdates()
{
    if (m_checking)
        return;
    m_checking = true;
    log(QStringLiteral("update: checking for updates"));
    m_request = UpdateCheck::check(m_http, m_settings.updateFeedURL(), AppInfo::version, this,
                                   [this](const UpdateCheck::Result& result) {
                                       m_checking = false;
                                       m_request.reset();
                                       showAnswer(result);
                                   });
}

void UpdateController::showAnswer(const UpdateCheck::Result& result)
{
    using Kind = UpdateCheck::Result::Kind;
    switch (result.kind) {
    case Kind::newer:
        log(QStringLiteral("update: version ") + result.version + QStringLiteral(" is available"));
        break;
    case Kind::upToDate:
        log(QStringLiteral("update: up to date (version ") + AppInfo::version + QLatin1Char(')'));
        break;
    case Kind::noFeed:
        log(QStringLiteral("update: no update feed configured"));
        break;
    case Kind::failed:
        log(QStringLiteral("update: check failed (") + result.error + QLatin1Char(')'));
        break;
    }
    Q_EMIT answered(result);

    // A new answer replaces an alert that is still open.
    if (m_alert)
        delete m_alert.data();
    ShellWindow::useApplicationIcon();
    auto* alert = new QMessageBox;
    alert->setObjectName(QStringLiteral("updateAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowTitle(AppInfo::displayName);
    switch (result.kind) {
    case Kind::newer: {
        alert->setIcon(QMessageBox::Information);
        alert->setText(QStringLiteral("Orvalin ") + result.version + QStringLiteral(" is available"));
        alert->setInformativeText(QStringLiteral("You have version ") + AppInfo::version +
                                  QStringLiteral(". The release page tells what is new and how to install it."));
        auto* open = alert->addButton(QStringLiteral("Open Release Page"), QMessageBox::AcceptRole);
        open->setObjectName(QStringLiteral("openReleasePageButton"));
        alert->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
        alert->setDefaultButton(open);
        const QUrl page = result.pageURL;
        connect(open, &QPushButton::clicked, this, [this, page] { m_urls.open(page); });
        PlainAlert::keepTextPlain(*alert);
        break;
    }
    case Kind::upToDate:
        alert->setIcon(QMessageBox::Information);
        alert->setText(QStringLiteral("Orvalin is up to date"));
        alert->setInformativeText(QStringLiteral("Version ") + AppInfo::version +
                                  QStringLiteral(" is the newest version."));
        alert->addButton(QMessageBox::Ok);
        break;
    case Kind::noFeed:
        alert->setIcon(QMessageBox::Information);
        alert->setText(QStringLiteral("No update feed is configured"));
        // The file's path gets a line of its own that never wraps: broken at a "/" it no longer reads as a path.
        alert->setTextFormat(Qt::RichText);
        alert->setInformativeText(
            QStringLiteral("<p>Orvalin looks for new versions in a release feed. Set <code>updateFeedURL</code> to "
                           "the feed's address in this file; the user guide describes the feed.</p>"
                           "<p style=\"white-space:pre\"><code>~/.config/Orvalin/Orvalin.conf</code></p>"));
        alert->addButton(QMessageBox::Ok);
        break;
    case Kind::failed:
        alert->setIcon(QMessageBox::Warning);
        alert->setText(QStringLiteral("Couldn't check for updates"));
        alert->setInformativeText(result.error);
        alert->addButton(QMessageBox::Ok);
        PlainAlert::keepTextPlain(*alert);
        break;
    }
    m_alert = alert;
    // Not exec(): the hotkey and the tray stay live while the alert is up.
    alert->show();
    alert->raise();
    alert->activateWindow();
}
