// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One entry of the template vocabulary: the literal inserted and a short description of it.
struct TemplatePlaceholder {
    QString token;
    QString label;

    bool operator==(const TemplatePlaceholder&) const = default;
};

// The tokens offered by the template editors' pop-up list and chips, in the order they are shown.
namespace TemplateCatalog {
/// Jira templates: 16 entries, from "{key}" to "</b>".
const QList<TemplatePlaceholder>& placeholders();
/// Confluence templates: 8 entries, from "{title}" to "</b>".
const QList<TemplatePlaceholder>& confluencePlaceholders();
} // namespace TemplateCatalog
