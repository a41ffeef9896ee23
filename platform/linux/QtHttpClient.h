// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HttpClient.h"

#include <QThread>

#include <memory>

class QObject;

// The one QNetworkAccessManager, living on its own thread: that thread is the HTTP client's callback queue.
// Callers on any thread hand requests over; blocking callers wait on a semaphore while this thread keeps
// running, so no wait can ever lock against the exchange it waits for.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();
    ~QtHttpClient() override;

    std::shared_ptr<HttpRequestHandle> get(const HttpRequest& request, Completion completion) override;
    void preconnect(const QUrl& url) override;

    struct Exchange;
    struct Gate;

private:
    QThread m_thread;
    std::shared_ptr<Gate> m_gate;
};
