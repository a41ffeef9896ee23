// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class WaylandConnection;

// Puts the Wayland session's routes in place of the X11 services at start, where the session offers them.
namespace WaylandStartup {
/// Probes the session, installs what it offers and logs every route chosen. The result keeps the compositor
/// connection for as long as the caller holds it; empty outside a Wayland session.
std::shared_ptr<WaylandConnection> install();
} // namespace WaylandStartup
