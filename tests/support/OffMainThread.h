// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

// Runs a blocking call (discovery, a probe, a fetch that may discover first) on a thread of its own, as
// Orvalin's callers do, while the test's main thread keeps delivering events: log lines and the cloud-ID
// store arrive through the main queue. Returns the call's result; fails the test if it never returns.
template <class F> auto runOffMainThread(F&& call, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    auto future = std::async(std::launch::async, std::forward<F>(call));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (future.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        qFatal("runOffMainThread: the call did not return");
    // What the call posted to the main queue before returning is delivered now.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return future.get();
}

// Starts an asynchronous client call off the main thread and waits for its completion. The completion
// must run exactly once: a second call is counted so the test can check.
template <class Result> struct CompletionProbe {
    std::shared_ptr<std::promise<Result>> promise = std::make_shared<std::promise<Result>>();
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

    auto completion() const
    {
        return [promise = promise, calls = calls](const Result& result) {
            if (calls->fetch_add(1) == 0)
                promise->set_value(result);
        };
    }
};

template <class Result, class Start>
std::pair<Result, int> awaitCompletion(Start&& start, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    CompletionProbe<Result> probe;
    auto future = probe.promise->get_future();
    runOffMainThread([&start, &probe] { start(probe.completion()); }, limit);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (future.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        qFatal("awaitCompletion: the completion never ran");
    // Give a wrongly repeated completion the chance to show itself.
    QTest::qWait(30);
    return {future.get(), probe.calls->load()};
}
