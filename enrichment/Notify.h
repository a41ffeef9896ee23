// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Notifier;

// Desktop notification banners; what the user sees is also written to the activity log.
namespace Notify {
/// Logs the message and posts a banner without waiting for it. Any thread.
void show(Notifier& notifier, const QString& title, const QString& message);
} // namespace Notify
