// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Jira Data Center's wiki markup, the text of a comment's body there, read as the one line of text it shows.
namespace WikiMarkup {
/// The text the markup shows, on one line: mentions "[~user]" as "@user", links "[text|url]" as their text
/// (a bare "[url]" as the address), the marks of *bold*, _italic_, -deleted-, +inserted-, ^super^, ~sub~,
/// ??citation?? and {{monospace}} dropped, {code} and {noformat} blocks as their text, other macros
/// ({quote}, {color:red}, {panel:…}) and images dropped, headings', quotes' and list items' markers dropped,
/// table bars and line breaks a space, "\\X" as X; runs of white space one space.
QString plainText(const QString& markup);
} // namespace WikiMarkup
