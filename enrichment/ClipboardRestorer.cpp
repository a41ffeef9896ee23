// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/ClipboardRestorer.h"

#include "core/LogStore.h"
#include "enrichment/ClipboardSnapshot.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace {
struct State {
    bool isDelivering = false;
    /// The counter right after Orvalin's own write, as the paste and the restore expect it.
    qint64 expectedChangeCount = 0;
    std::optional<ClipboardSnapshot> pendingOriginal;
    QPointer<QTimer> pendingWork;
};

State& state()
{
    static State s;
    return s;
}

void cancelPendingWork()
{
    State& s = state();
    if (s.pendingWork) {
        s.pendingWork->stop();
        s.pendingWork->deleteLater();
    }
    s.pendingWork = nullptr;
}

void runRestoreStep(const std::optional<ClipboardSnapshot>& original, qint64 expectedChangeCount)
{
    if (original) {
        Pasteboard& pasteboard = Platform::get<Pasteboard>();
        if (pasteboard.changeCount() != expectedChangeCount) {
            log(QStringLiteral("enrich: clipboard changed since paste \u2014 skipping restore"));
        } else {
            original->restore(pasteboard);
            log(QStringLiteral("enrich: original clipboard restored"));
        }
    }
    State& s = state();
    s.isDelivering = false;
    s.pendingOriginal.reset();
    s.pendingWork = nullptr;
}
} // namespace

void ClipboardRestorer::arm()
{
    cancelPendingWork();
    State& s = state();
    if (!s.pendingOriginal)
        s.pendingOriginal = ClipboardSnapshot::capture();
}

void ClipboardRestorer::markDelivering()
{
    State& s = state();
    s.isDelivering = true;
    s.expectedChangeCount = Platform::get<Pasteboard>().changeCount();
}

void ClipboardRestorer::commit(qint64 expectedChangeCount)
{
    State& s = state();
    s.expectedChangeCount = expectedChangeCount;
    // The main thread's timer is the cancellable work item; it deletes itself once it has run.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setInterval(windowMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, original = s.pendingOriginal, expectedChangeCount] {
        timer->deleteLater();
        runRestoreStep(original, expectedChangeCount);
    });
    s.pendingWork = timer;
    timer->start();
}

void ClipboardRestorer::abandon()
{
    cancelPendingWork();
    State& s = state();
    s.pendingOriginal.reset();
    s.isDelivering = false;
}

bool ClipboardRestorer::isDelivering()
{
    return state().isDelivering;
}

void ClipboardRestorer::finishBeforeExit()
{
    State& s = state();
    // A paste in flight or a restore waiting for its half second: the user's copy goes back now.
    if (s.isDelivering && s.pendingOriginal) {
        cancelPendingWork();
        log(QStringLiteral("enrich: quitting \u2014 restoring the original clipboard now"));
        runRestoreStep(s.pendingOriginal, s.expectedChangeCount);
    }
    Platform::get<Pasteboard>().keepAfterExit();
}

void ClipboardRestorer::resetForTesting()
{
    abandon();
}

bool ClipboardRestorer::hasPendingOriginal()
{
    return state().pendingOriginal.has_value();
}
