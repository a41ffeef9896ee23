// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/PreferencesTab.h"

class QWidget;

// Builds the content widget of each Preferences tab; the one place that knows the tab classes.
namespace PreferencesTabFactory {
/// A new content widget for tab, laid out as a top-aligned vertical stack.
QWidget* create(PreferencesTab tab, QWidget* parent);
} // namespace PreferencesTabFactory
