// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMessageBox;

// A message box shows its texts as rich text as soon as they look like markup, and opens a link in them itself,
// whatever its scheme. Text from outside (a release feed, a server's or the desktop's error) is data: an alert that
// carries some shows every line of it as typed and opens nothing on a click in the text.
namespace PlainAlert {
/// Makes every text of alert plain and stops its labels from opening links. Call once its texts are set.
void keepTextPlain(QMessageBox& alert);
} // namespace PlainAlert
