// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "enrichment/ClipboardSnapshot.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

class Pasteboard;
class QTimer;

// Puts the user's own clipboard back half a second after the enriched link was pasted, unless someone copied
// something meanwhile, and tells the pipeline while a paste and its restore are pending. Main thread only.
class ClipboardRestorer final : public QObject {
    Q_OBJECT
public:
    /// The delay between a successful paste and the restore.
    static constexpr std::chrono::milliseconds defaultWindow{500};

    explicit ClipboardRestorer(Pasteboard& pasteboard, std::chrono::milliseconds window = defaultWindow,
                               QObject* parent = nullptr);

    /// Snapshots the clipboard before the first overwrite; a snapshot already pending stays. With a primary
    /// selection (for a program that pastes PRIMARY), that one is snapshot too and put back the same way.
    void arm(Pasteboard* primary = nullptr);
    /// Orvalin has written the link to the primary selection given to arm().
    void primaryWritten();
    /// A synthetic paste is about to be sent.
    void markDelivering();
    /// After a successful paste: restores the snapshot window from now if the clipboard still has
    /// expectedChangeCount.
    void commit(qint64 expectedChangeCount);
    /// Nothing is to be restored: drops the snapshot and any scheduled restore.
    void abandon();
    /// True from markDelivering() until the restore step has run or abandon() was called.
    bool isDelivering() const { return m_isDelivering; }
    /// Whether a snapshot is held.
    bool hasPendingOriginal() const { return m_pendingOriginal.has_value(); }
    /// Orvalin is quitting (or the session ends): a pending restore is carried out now, and whatever Orvalin
    /// then still owns on the clipboard is handed on so that it outlives the program.
    void finishBeforeExit();

Q_SIGNALS:
    /// The restore step has run: the snapshot was put back, or skipped because the clipboard had changed.
    void restoreStepRan();

private:
    void cancelPendingWork();
    void runRestoreStep(const std::optional<ClipboardSnapshot>& original, qint64 expectedChangeCount);
    void restorePrimary();

    Pasteboard& m_pasteboard;
    std::chrono::milliseconds m_window;
    bool m_isDelivering = false;
    /// The counter right after Orvalin's own write, as the paste and the restore expect it.
    qint64 m_expectedChangeCount = 0;
    std::optional<ClipboardSnapshot> m_pendingOriginal;
    /// The primary selection written with the link, its snapshot and its counter after Orvalin's write.
    Pasteboard* m_primary = nullptr;
    std::optional<ClipboardSnapshot> m_pendingPrimary;
    std::optional<qint64> m_primaryExpectedChangeCount;
    QPointer<QTimer> m_pendingWork;
};
