// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Puts the user's own clipboard back half a second after the enriched link was pasted, unless someone copied
// something meanwhile, and tells the pipeline while a paste and its restore are pending. Main thread only.
namespace ClipboardRestorer {
/// The delay between a successful paste and the restore.
inline constexpr int windowMs = 500;

/// Snapshots the clipboard before the first overwrite; a snapshot already pending stays.
void arm();
/// A synthetic paste is about to be sent.
void markDelivering();
/// After a successful paste: restores the snapshot windowMs from now if the clipboard still has expectedChangeCount.
void commit(qint64 expectedChangeCount);
/// Nothing is to be restored: drops the snapshot and any scheduled restore.
void abandon();
/// True from markDelivering() until the restore step has run or abandon() was called.
bool isDelivering();
/// Orvalin is quitting (or the session ends): a pending restore is carried out now, and whatever Orvalin
/// then still owns on the clipboard is handed on so that it outlives the program.
void finishBeforeExit();

/// Tests only: forgets everything pending.
void resetForTesting();
/// Tests only: whether a snapshot is held.
bool hasPendingOriginal();
} // namespace ClipboardRestorer
