// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// Rendering of the user's link templates.
namespace Enrichment {
QString renderTemplate(const QString& templ, const QString& key, const std::optional<QString>& type,
                       const std::optional<QString>& summary, const std::optional<QString>& status, bool isComment,
                       const std::optional<QString>& commentText, const std::optional<QString>& commentAuthor);
QString renderConfluenceTemplate(const QString& templ, const std::optional<QString>& title,
                                 const std::optional<QString>& space, const std::optional<QString>& type,
                                 const std::optional<QString>& id);
QString commentSnippet(const QString& text);
QString wrapItalic(const QString& text);
QString applyStyleTags(const QString& text);
} // namespace Enrichment
