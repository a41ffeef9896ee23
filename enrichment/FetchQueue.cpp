// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/FetchQueue.h"

#include <memory>

namespace {
struct Run {
    QList<FetchQueue::Job> jobs;
    QList<std::optional<FetchQueue::Outcome>> outcomes;
    FetchQueue::Finished finished;
    int parallel = 1;
    qsizetype next = 0;
    qsizetype done = 0;
    int running = 0;
    bool starting = false;
};

void startMore(const std::shared_ptr<Run>& run);

void complete(const std::shared_ptr<Run>& run, qsizetype index, const FetchQueue::Outcome& outcome)
{
    // A job that calls done twice would otherwise count as two finished fetches.
    if (run->outcomes.at(index))
        return;
    run->outcomes[index] = outcome;
    ++run->done;
    --run->running;
    if (run->done == run->jobs.size()) {
        QList<FetchQueue::Outcome> outcomes;
        outcomes.reserve(run->outcomes.size());
        for (const std::optional<FetchQueue::Outcome>& each : std::as_const(run->outcomes))
            outcomes.append(*each);
        const FetchQueue::Finished finished = std::move(run->finished);
        run->jobs.clear(); // the jobs' captures go now, not with the last reference to the run
        finished(outcomes);
        return;
    }
    startMore(run);
}

void startMore(const std::shared_ptr<Run>& run)
{
    // A job may call done before it returns; the loop below then starts the next one instead of a nested call.
    if (run->starting)
        return;
    run->starting = true;
    while (run->running < run->parallel && run->next < run->jobs.size()) {
        const qsizetype index = run->next++;
        ++run->running;
        const FetchQueue::Job job = run->jobs.at(index);
        job([run, index](const FetchQueue::Outcome& outcome) { complete(run, index, outcome); });
        if (run->done == run->jobs.size())
            break;
    }
    run->starting = false;
}
} // namespace

void FetchQueue::run(QList<Job> jobs, Finished finished, int parallel)
{
    if (jobs.isEmpty()) {
        finished({});
        return;
    }
    auto state = std::make_shared<Run>();
    state->outcomes.resize(jobs.size());
    state->jobs = std::move(jobs);
    state->finished = std::move(finished);
    state->parallel = std::max(1, parallel);
    startMore(state);
}
