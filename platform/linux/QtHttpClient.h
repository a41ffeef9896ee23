// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HttpClient.h"

#include <memory>

// The one QNetworkAccessManager, living on the thread that makes the client (the main thread): its event loop is
// the HTTP client's callback queue, and Qt moves the network work itself to a thread of its own. Callers on any
// thread hand requests over; a blocking caller waits on a semaphore on a background thread, never on this one.
// Made, used for callbacks and destroyed on that one thread; it must not outlive its event loop's last turn.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();
    ~QtHttpClient() override;

    std::shared_ptr<HttpRequestHandle> get(const HttpRequest& request, Completion completion) override;
    void preconnect(const QUrl& url) override;
    bool answersOnCurrentThread() const override;

    struct Exchange;
    struct Gate;

private:
    std::shared_ptr<Gate> m_gate;
};
