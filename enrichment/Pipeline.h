// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Enrichment {
/// Takes what the user copied, enriches it and writes the link; with pasteAfter, pastes it into the focused
/// window and later restores the user's clipboard. Main thread only; returns once the work is dispatched.
void run(bool pasteAfter);
/// When a site is set up, opens the connection to the gateway now, so the next fetch finds it open. Main thread.
void openGatewayAhead();
} // namespace Enrichment
