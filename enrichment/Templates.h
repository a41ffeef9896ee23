// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class Settings;

// Rendering of the user's link templates into display texts that may carry style markers. Only the template
// is markup: its style tags become markers before the values go in, and the values (summaries, titles, the
// key, settings texts) are inserted once, as text, so that no answer can style a link or fill in a placeholder.
namespace Enrichment {
/// The Jira display text: comment-only blocks kept for comment links, style tags turned into markers,
/// placeholders filled in, the separators next to an empty value closed up, stray spaces and empty " - "
/// segments cleaned up. The emoji come from settings.
QString renderTemplate(const Settings& settings, const QString& templ, const QString& key,
                       const std::optional<QString>& type, const QString& summary, const std::optional<QString>& status,
                       bool isComment, const std::optional<QString>& commentText,
                       const std::optional<QString>& commentAuthor);
/// The Confluence display text, with the same style tags, filling in and closing up.
QString renderConfluenceTemplate(const QString& templ, const QString& title, const QString& space, const QString& type,
                                 const QString& id);
/// The first seven words in curly double quotes, with "…" when the comment is longer; empty without text.
QString commentSnippet(const std::optional<QString>& text);
/// The text between italic markers; empty text stays empty.
QString wrapItalic(const QString& text);
/// "<i>", "</i>", "<b>", "</b>" as the four style markers.
QString applyStyleTags(const QString& text);
} // namespace Enrichment
