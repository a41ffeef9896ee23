// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The fetches of a pasted list, a few at a time: all at once would have a list of 25 links open 25
// connections to the gateway and run into its rate limit, one after the other would keep the user waiting
// for each. Main thread only.
namespace FetchQueue {
/// How many fetches of one list run at the same time.
inline constexpr int defaultParallel = 6;

/// What one fetch came to: the rendered text, or the error that kept it from one.
struct Outcome {
    std::optional<QString> displayText;
    std::optional<QString> error;
    /// The link to write when the fetch learnt a better one (a page's space); empty to keep the item's.
    QString url = QString();

    bool operator==(const Outcome&) const = default;
};

using Done = std::function<void(const Outcome&)>;
/// Starts one fetch; calls done exactly once, on the main thread (at once, or later).
using Job = std::function<void(Done done)>;
using Finished = std::function<void(const QList<Outcome>& outcomes)>;

/// Runs the jobs, at most parallel of them at a time, in order of the list; once all are done, calls
/// finished with their outcomes in the order of the jobs. With no jobs, finished is called at once.
void run(QList<Job> jobs, Finished finished, int parallel = defaultParallel);
} // namespace FetchQueue
