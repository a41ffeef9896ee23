// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

// The three places work runs: the main thread's event loop, the background pool, and (for HTTP) the client's
// own thread. These helpers cover the first two.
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
} // namespace Dispatch
