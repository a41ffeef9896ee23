// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

class Notifier;

// Desktop notification banners; what the user sees is also written to the activity log.
namespace Notify {
/// Logs the message and posts a banner without waiting for it. Any thread.
void show(Notifier& notifier, const QString& title, const QString& message);
/// Told, on the main thread, of a banner the desktop could not show (no notification server, no session bus, no
/// answer), with its message, and with nothing once a later banner was shown: whoever shows the tray icon says it
/// there instead. An empty function stops it. Main thread.
void setUndeliveredHandler(std::function<void(const std::optional<QString>& message)> handler);
} // namespace Notify
