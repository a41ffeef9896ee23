// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/ClipboardRestorer.h"

#include "core/LogStore.h"
#include "platform/Pasteboard.h"

#include <QTimer>

ClipboardRestorer::ClipboardRestorer(Pasteboard& pasteboard, std::chrono::milliseconds window, QObject* parent)
    : QObject(parent), m_pasteboard(pasteboard), m_window(window)
{
}

void ClipboardRestorer::cancelPendingWork()
{
    if (m_pendingWork) {
        m_pendingWork->stop();
        m_pendingWork->deleteLater();
    }
    m_pendingWork = nullptr;
}

void ClipboardRestorer::runRestoreStep(const std::optional<ClipboardSnapshot>& original, qint64 expectedChangeCount)
{
    if (original) {
        if (m_pasteboard.changeCount() != expectedChangeCount) {
            log(QStringLiteral("enrich: clipboard changed since paste \u2014 skipping restore"));
        } else {
            original->restore(m_pasteboard);
            log(QStringLiteral("enrich: original clipboard restored"));
        }
    }
    m_isDelivering = false;
    m_pendingOriginal.reset();
    m_pendingWork = nullptr;
    Q_EMIT restoreStepRan();
}

void ClipboardRestorer::arm()
{
    cancelPendingWork();
    if (!m_pendingOriginal)
        m_pendingOriginal = ClipboardSnapshot::capture(m_pasteboard);
}

void ClipboardRestorer::markDelivering()
{
    m_isDelivering = true;
    m_expectedChangeCount = m_pasteboard.changeCount();
}

void ClipboardRestorer::commit(qint64 expectedChangeCount)
{
    m_expectedChangeCount = expectedChangeCount;
    // The main thread's timer is the cancellable work item; it deletes itself once it has run.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(m_window);
    connect(timer, &QTimer::timeout, this, [this, timer, original = m_pendingOriginal, expectedChangeCount] {
        timer->deleteLater();
        runRestoreStep(original, expectedChangeCount);
    });
    m_pendingWork = timer;
    timer->start();
}

void ClipboardRestorer::abandon()
{
    cancelPendingWork();
    m_pendingOriginal.reset();
    m_isDelivering = false;
}

void ClipboardRestorer::finishBeforeExit()
{
    // A paste in flight or a restore waiting for its half second: the user's copy goes back now.
    if (m_isDelivering && m_pendingOriginal) {
        cancelPendingWork();
        log(QStringLiteral("enrich: quitting \u2014 restoring the original clipboard now"));
        runRestoreStep(m_pendingOriginal, m_expectedChangeCount);
    }
    m_pasteboard.keepAfterExit();
}
