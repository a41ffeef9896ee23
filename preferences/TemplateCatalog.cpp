// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/TemplateCatalog.h"

namespace TemplateCatalog {

const QList<TemplatePlaceholder>& placeholders()
{
    static const QList<TemplatePlaceholder> list{
        {QStringLiteral("{key}"), QStringLiteral("Issue key")},
        {QStringLiteral("{type}"), QStringLiteral("Issue type")},
        {QStringLiteral("{TYPE}"), QStringLiteral("Issue type, UPPER")},
        {QStringLiteral("{summary}"), QStringLiteral("Summary")},
        {QStringLiteral("{status}"), QStringLiteral("Status")},
        {QStringLiteral("{STATUS}"), QStringLiteral("Status, UPPER")},
        {QStringLiteral("{type-emoji}"), QStringLiteral("Emoji for issue type")},
        {QStringLiteral("{commenter-name}"), QStringLiteral("Commenter's first name")},
        {QStringLiteral("{commenttext}"), QStringLiteral("First words of the comment")},
        {QStringLiteral("{comment-emoji}"), QStringLiteral("Your comment emoji")},
        {QStringLiteral("<c>"), QStringLiteral("Comment-only block: start")},
        {QStringLiteral("</c>"), QStringLiteral("Comment-only block: end")},
        {QStringLiteral("<i>"), QStringLiteral("Italic: start")},
        {QStringLiteral("</i>"), QStringLiteral("Italic: end")},
        {QStringLiteral("<b>"), QStringLiteral("Bold: start")},
        {QStringLiteral("</b>"), QStringLiteral("Bold: end")},
    };
    return list;
}

const QList<TemplatePlaceholder>& confluencePlaceholders()
{
    static const QList<TemplatePlaceholder> list{
        {QStringLiteral("{title}"), QStringLiteral("Page title")},
        {QStringLiteral("{space}"), QStringLiteral("Space key (e.g. ENG)")},
        {QStringLiteral("{type}"), QStringLiteral("Page or Blog")},
        {QStringLiteral("{id}"), QStringLiteral("Page id")},
        {QStringLiteral("<i>"), QStringLiteral("Italic: start")},
        {QStringLiteral("</i>"), QStringLiteral("Italic: end")},
        {QStringLiteral("<b>"), QStringLiteral("Bold: start")},
        {QStringLiteral("</b>"), QStringLiteral("Bold: end")},
    };
    return list;
}

} // namespace TemplateCatalog
