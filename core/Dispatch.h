// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

#include <functional>

// The two places work runs: the main thread's event loop (which also runs the HTTP client's completions) and the
// background pool, where blocking calls wait.
namespace Dispatch {
/// True on the thread that owns the application object.
bool isMainThread();
/// Runs fn on the main thread at a later turn of its event loop (also when called there).
void toMain(std::function<void()> fn);
/// Runs fn at a later turn of context's thread (the main thread for Orvalin's objects); dropped if context is
/// destroyed first.
void toMain(QObject* context, std::function<void()> fn);
/// Runs fn on QThreadPool::globalInstance().
void toBackground(std::function<void()> fn);
/// A completion for any thread: it hands its result to apply on the main thread, only if context (a widget or
/// other main-thread object) still exists by then.
template <class T, class Apply> std::function<void(const T&)> onMainWhileAlive(QObject* context, Apply apply)
{
    QPointer<QObject> guard(context);
    return [guard, apply = std::move(apply)](const T& value) {
        toMain([guard, value, apply] {
            if (guard)
                apply(value);
        });
    };
}
/// Runs work on the background pool, then apply with its result on the main thread, only if context (a widget
/// or other main-thread object) still exists by then.
template <class T, class Work, class Apply> void inBackground(QObject* context, Work work, Apply apply)
{
    toBackground(
        [work = std::move(work), done = onMainWhileAlive<T>(context, std::move(apply))]() mutable { done(work()); });
}
} // namespace Dispatch
