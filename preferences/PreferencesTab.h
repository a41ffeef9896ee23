// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The five tabs of the Preferences window, in sidebar order.
enum class PreferencesTab { general, jira, confluence, account, connection };

namespace PreferencesTabs {
/// Every tab in sidebar order.
const QList<PreferencesTab>& allCases();
/// The title shown in the sidebar ("General", "Jira", "Confluence", "ID Links", "Connection").
QString title(PreferencesTab tab);
/// A short lower-case name for object names and file names ("general", ..., "account", "connection"); the
/// sidebar tile is the resource icon "tab-" + identifier, a light tile with a darker glyph of the same hue.
QString identifier(PreferencesTab tab);
} // namespace PreferencesTabs
