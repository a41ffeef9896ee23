// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The roles screen readers are told for the Preferences window's own widgets, which Qt would otherwise
// report as anonymous fillers: the segmented pickers are groups, the example lines are text, the corner
// handle of the template editor is a grip, the hairlines are separators.
namespace AccessibleRoles {
/// Installs the accessibility factory once per process; cheap to call again.
void install();
} // namespace AccessibleRoles
