// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HttpClient.h"

#include <QList>

#include <memory>

// An HTTP client that answers every request at once, on the calling thread, with the next of the responses
// it was given, in order; once they run out, with a refused connection. It keeps the requests it saw.
class ScriptedHttpClient final : public HttpClient {
public:
    explicit ScriptedHttpClient(QList<HttpResponse> responses = {}) : m_responses(std::move(responses)) {}

    std::shared_ptr<HttpRequestHandle> get(const HttpRequest& request, Completion completion) override
    {
        m_requests.append(request);
        HttpResponse response;
        if (m_next < m_responses.size())
            response = m_responses.at(m_next++);
        else
            response.transportError = QStringLiteral("Connection refused");
        completion(response);
        return std::make_shared<Finished>();
    }

    void preconnect(const QUrl&) override {}
    // Every completion has run before get() returns: waiting for it afterwards never blocks.
    bool answersOnCurrentThread() const override { return false; }

    const QList<HttpRequest>& requests() const { return m_requests; }

private:
    class Finished final : public HttpRequestHandle {
    public:
        void cancel() override {}
    };

    QList<HttpResponse> m_responses;
    qsizetype m_next = 0;
    QList<HttpRequest> m_requests;
};
