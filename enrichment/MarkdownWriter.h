// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The Markdown link. Its text comes from outside (summaries, titles), and CommonMark gives a meaning to many
// characters inside "[…]": a bracket ends the text, a backtick or "<" can open a code span or HTML that swallows
// the rest, "*" and "_" open emphasis, "&" names a character. Each is escaped where it could mean something, so
// that a renderer shows one link, to the URL, with exactly the text the template rendered; only the style
// markers become emphasis. A ">" is left as it is: with every "<" that could open a tag escaped and no line
// start inside the text, nothing it could close is ever open.
namespace MarkdownWriter {
/// "[" + the link text + "](" + the destination + ")".
QString link(const QString& displayText, const QString& url);
/// The display text as CommonMark inline text: markers as "*", "**" and "***" around their runs (spaces at a
/// run's ends kept outside, where emphasis would not open), special characters backslash-escaped, and line
/// breaks as spaces, since a line inside a link text could start a heading, a list or a new paragraph.
QString linkText(const QString& displayText);
/// The URL as a link destination that ends only at the link's own ")": backslashes escaped, parentheses escaped
/// unless they pair up, "<" and ">" escaped, spaces and control characters percent-encoded.
QString destination(const QString& url);
} // namespace MarkdownWriter
