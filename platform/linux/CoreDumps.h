// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A core dump of Orvalin would hold the API tokens and the Authorization values built from them. So the
// process writes none: its core size limit is 0, hard and soft. It stays dumpable all the same: the desktop
// portal, KWin and other session services tell who calls them through /proc/PID (its root, its executable),
// which a process marked not dumpable hides from them. Other programs of the user are kept from attaching to
// it by the system's ptrace policy.
namespace CoreDumps {
/// Switches core dumps off for this process; true when the limit took.
bool disable();
} // namespace CoreDumps
