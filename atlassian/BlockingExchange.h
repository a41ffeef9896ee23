// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/AtlassianEndpoints.h"
#include "platform/HttpClient.h"

#include <chrono>
#include <optional>

// One request waited for on the calling thread, a background one. The response arrives on the HTTP client's own
// thread (the main thread) and fills a cell shared with the waiter, so the wait never needs the caller's thread;
// an answer that comes after the deadline lands in a cell nobody reads. Called on the client's own thread it
// could never be answered: it then fails at once with a transport error instead of hanging.
namespace BlockingExchange {
/// The response, or nothing when none arrived within the deadline (the request is then cancelled).
std::optional<HttpResponse> run(HttpClient& http, const HttpRequest& request,
                                std::chrono::milliseconds deadline = AtlassianEndpoints::blockingDeadline);
} // namespace BlockingExchange
