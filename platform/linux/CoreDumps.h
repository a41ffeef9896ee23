// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A core dump of Orvalin would hold the API tokens and the Authorization values built from them. So the
// process writes none: its core size limit is 0 and it is marked not dumpable (which also keeps other
// processes of the same user from attaching to it or reading its memory), as password managers do.
namespace CoreDumps {
/// Switches core dumps off for this process; true when both settings took.
bool disable();
} // namespace CoreDumps
