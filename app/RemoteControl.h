// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/InstanceBus.h"

#include <optional>

class AppDelegate;
class SingleInstance;

// Carries out what the command line and other programs ask of the running Orvalin: the tray menu's
// actions, reached from outside.
namespace RemoteControl {
/// The menu action for request.
void carryOut(AppDelegate& delegate, RemoteRequest request);
/// Once the shell has started: serves the instance's requests, logs how other programs reach Orvalin and,
/// on the next turn, carries out the request this process was started with.
void attach(SingleInstance& instance, AppDelegate& delegate, std::optional<RemoteRequest> atStart);
} // namespace RemoteControl
