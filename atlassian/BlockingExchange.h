// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/AtlassianEndpoints.h"
#include "platform/HttpClient.h"

#include <chrono>
#include <optional>

// One request waited for on the calling thread. The response arrives on the HTTP client's own thread and
// fills a cell shared with the waiter, so the wait never needs the caller's thread and cannot lock against
// itself; an answer that comes after the deadline lands in a cell nobody reads.
namespace BlockingExchange {
/// The response, or nothing when none arrived within the deadline (the request is then cancelled).
std::optional<HttpResponse> run(HttpClient& http, const HttpRequest& request,
                                std::chrono::milliseconds deadline = AtlassianEndpoints::blockingDeadline);
} // namespace BlockingExchange
