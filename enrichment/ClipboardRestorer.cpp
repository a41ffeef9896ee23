// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/ClipboardRestorer.h"

#include "core/LogStore.h"
#include "platform/Pasteboard.h"

#include <QTimer>

#include <utility>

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
        } else if (original->restore(m_pasteboard)) {
            log(QStringLiteral("enrich: original clipboard restored"));
        } else {
            // Its owner had quit (or it was never set) by the time the link was written: the link stays.
            log(QStringLiteral("enrich: the clipboard was empty before the paste \u2014 nothing to restore"));
        }
    }
    restorePrimary();
    m_isDelivering = false;
    m_pendingOriginal.reset();
    m_pendingWork = nullptr;
    Q_EMIT restoreStepRan();
}

void ClipboardRestorer::restorePrimary()
{
    Pasteboard* primary = std::exchange(m_primary, nullptr);
    const std::optional<ClipboardSnapshot> original = std::exchange(m_pendingPrimary, std::nullopt);
    const std::optional<qint64> expected = std::exchange(m_primaryExpectedChangeCount, std::nullopt);
    if (!primary || !original || !expected)
        return;
    // The same rule as for the clipboard: a selection made since is the user's, and stays.
    if (primary->changeCount() != *expected) {
        log(QStringLiteral("enrich: primary selection changed since paste \u2014 skipping its restore"));
        return;
    }
    if (original->restore(*primary)) {
        log(QStringLiteral("enrich: original primary selection restored"));
        return;
    }
    // Nothing was selected before: the link does not stay behind as a selection of its own.
    primary->clearContents();
    primary->confirmWrite();
}

void ClipboardRestorer::arm(Pasteboard* primary)
{
    cancelPendingWork();
    if (!m_pendingOriginal) {
        m_pendingOriginal = ClipboardSnapshot::capture(m_pasteboard);
        if (m_pendingOriginal && m_pendingOriginal->keptTextOnly)
            log(QStringLiteral("enrich: the clipboard holds %1 MiB, more than %2 MiB \u2014 only its text will be "
                               "restored")
                    .arg(double(m_pendingOriginal->offeredBytes) / (1024.0 * 1024.0), 0, 'f', 1)
                    .arg(ClipboardSnapshot::keepEverythingUpTo / (1024 * 1024)));
    }
    if (primary && !m_pendingPrimary) {
        m_primary = primary;
        m_pendingPrimary = ClipboardSnapshot::capture(*primary);
        m_primaryExpectedChangeCount.reset();
    }
}

void ClipboardRestorer::primaryWritten()
{
    if (m_primary)
        m_primaryExpectedChangeCount = m_primary->changeCount();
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
    m_primary = nullptr;
    m_pendingPrimary.reset();
    m_primaryExpectedChangeCount.reset();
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
