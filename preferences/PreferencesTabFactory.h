// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/PreferencesTab.h"

class JiraPreviewState;
class QWidget;
struct PreferencesContext;

// Builds the content widget of each Preferences tab; the one place that knows the tab classes.
namespace PreferencesTabFactory {
/// A new content widget for tab, laid out as a top-aligned vertical stack; the Jira and General tabs share
/// preview.
QWidget* create(PreferencesTab tab, const PreferencesContext& context, JiraPreviewState& preview, QWidget* parent);
} // namespace PreferencesTabFactory
