// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HttpClient.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <memory>

// What an HTTP client's completion saw, for the tests of the client: how often it ran, on which thread, with
// which response.
namespace HttpOutcome {
struct Outcome {
    QMutex mutex;
    int calls = 0;
    QThread* thread = nullptr;
    HttpResponse response;
};

inline HttpClient::Completion recordInto(const std::shared_ptr<Outcome>& outcome)
{
    return [outcome](const HttpResponse& response) {
        QMutexLocker lock(&outcome->mutex);
        ++outcome->calls;
        outcome->thread = QThread::currentThread();
        outcome->response = response;
    };
}

inline int callsOf(const std::shared_ptr<Outcome>& outcome)
{
    QMutexLocker lock(&outcome->mutex);
    return outcome->calls;
}
} // namespace HttpOutcome
