// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/BlockingExchange.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>

#include <memory>

namespace {
struct Cell {
    QSemaphore done;
    QMutex mutex;
    std::optional<HttpResponse> response;
};
} // namespace

std::optional<HttpResponse> BlockingExchange::run(HttpClient& http, const HttpRequest& request,
                                                  std::chrono::milliseconds deadline)
{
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
