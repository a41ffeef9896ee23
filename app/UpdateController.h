// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UpdateCheck.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <memory>

class HttpClient;
class HttpRequestHandle;
class Settings;
class UrlOpener;

// What the two "Check for Updates…" menu items reach: asks the release feed in the background and shows the
// answer in an alert. One check at a time; a second request while one runs is ignored.
class UpdateController final : public QObject {
    Q_OBJECT
public:
    UpdateController(Settings& settings, HttpClient& http, UrlOpener& urls, QObject* parent = nullptr);
    ~UpdateController() override;

    /// Starts a check of Settings' updateFeedURL; the alert follows when the answer is in.
    void checkForUpdates();
    bool isChecking() const { return m_checking; }
    /// The alert showing the last answer, while it is open.
    QMessageBox* alert() const { return m_alert; }

Q_SIGNALS:
    /// The answer of a check, just before its alert is shown.
    void answered(const UpdateCheck::Result& result);

private:
    void showAnswer(const UpdateCheck::Result& result);

    Settings& m_settings;
    HttpClient& m_http;
    UrlOpener& m_urls;
    bool m_checking = false;
    std::shared_ptr<HttpRequestHandle> m_request;
    QPointer<QMessageBox> m_alert;
};
