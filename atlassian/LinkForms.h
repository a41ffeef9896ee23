// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

namespace SiteHost {
struct Site;
}

// Every link form that names one Jira issue or one Confluence page or blog post, declared once as a table of
// path steps; recognition walks that table over a link read as a browser reads it. The link written for a
// form is the issue's or the page's own address on the site's origin, which reads back as itself.
namespace LinkForms {
using Recognised = std::variant<JiraRef, ConfluenceRef>;

/// The issue or page the candidate names on the site, or nothing.
std::optional<Recognised> recognise(QStringView candidate, const SiteHost::Site& site);

/// A letter, then letters or digits, "-", then digits (ASCII only), within the lengths a key has.
bool isIssueKey(QStringView text);
/// What a space key may hold in a written link: ASCII letters, digits and "~-_:.", within the length one has.
bool isSpaceKey(QStringView text);
/// origin + "/browse/" + key, with "?focusedCommentId=" + the comment id when there is one.
QString issueURL(const QString& origin, const QString& key, const std::optional<QString>& commentId);
/// The page's own link on the site: origin + "/wiki/spaces/" + space + "/pages/" + id (a blog post's "/blog/"
/// + id), or, while the space is not known (or is none a link can hold), the view action that finds the page
/// by its id alone.
QString pageURL(const QString& origin, const QString& space, const QString& pageId, bool isBlog = false);
} // namespace LinkForms
