// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The C library keeps memory a program has freed, in case it asks again; after a press on a large clipboard that
// is tens of megabytes Orvalin no longer needs. This hands it back to the system.
namespace FreedMemory {
/// Returns the allocator's free memory to the system. Any thread; takes a few milliseconds at most.
void giveBack();
} // namespace FreedMemory
