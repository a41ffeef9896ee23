// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/BlockingExchange.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>

#include <memory>

namespace {
const QString kOnAnsweringThread = QStringLiteral("blocking request on the thread that answers it");

struct Cell {
    QSemaphore done;
    QMutex mutex;
    std::optional<HttpResponse> response;
};
} // namespace

std::optional<HttpResponse> BlockingExchange::run(HttpClient& http, const HttpRequest& request,
                                                  std::chrono::milliseconds deadline)
{
    if (http.answersOnCurrentThread()) {
        // The answer would need this very thread, which is about to sleep: fail at once instead of hanging.
        qCritical("BlockingExchange: a blocking request was made on the HTTP client's own thread");
        return HttpResponse{kOnAnsweringThread, std::nullopt, {}, false, {}};
    }
    auto cell = std::make_shared<Cell>();
    const auto handle = http.get(request, [cell](const HttpResponse& response) {
        {
            QMutexLocker lock(&cell->mutex);
            cell->response = response;
        }
        cell->done.release();
    });
    if (!cell->done.tryAcquire(1, int(deadline.count()))) {
        handle->cancel();
        return std::nullopt;
    }
    QMutexLocker lock(&cell->mutex);
    return cell->response;
}
