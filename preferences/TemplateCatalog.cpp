// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/TemplateCatalog.h"

#include <QCoreApplication>

namespace TemplateCatalog {

const QList<TemplatePlaceholder>& placeholders()
{
    static const QList<TemplatePlaceholder> list{
        {QStringLiteral("{key}"), QCoreApplication::translate("TemplateCatalog", "Issue key")},
        {QStringLiteral("{type}"), QCoreApplication::translate("TemplateCatalog", "Issue type")},
        {QStringLiteral("{TYPE}"), QCoreApplication::translate("TemplateCatalog", "Issue type, UPPER")},
        {QStringLiteral("{summary}"), QCoreApplication::translate("TemplateCatalog", "Summary")},
        {QStringLiteral("{status}"), QCoreApplication::translate("TemplateCatalog", "Status")},
        {QStringLiteral("{STATUS}"), QCoreApplication::translate("TemplateCatalog", "Status, UPPER")},
        {QStringLiteral("{type-emoji}"), QCoreApplication::translate("TemplateCatalog", "Emoji for issue type")},
        {QStringLiteral("{commenter-name}"), QCoreApplication::translate("TemplateCatalog", "Commenter's first name")},
        {QStringLiteral("{commenttext}"), QCoreApplication::translate("TemplateCatalog", "First words of the comment")},
        {QStringLiteral("{comment-emoji}"), QCoreApplication::translate("TemplateCatalog", "Your comment emoji")},
        {QStringLiteral("<c>"), QCoreApplication::translate("TemplateCatalog", "Comment-only block: start")},
        {QStringLiteral("</c>"), QCoreApplication::translate("TemplateCatalog", "Comment-only block: end")},
        {QStringLiteral("<i>"), QCoreApplication::translate("TemplateCatalog", "Italic: start")},
        {QStringLiteral("</i>"), QCoreApplication::translate("TemplateCatalog", "Italic: end")},
        {QStringLiteral("<b>"), QCoreApplication::translate("TemplateCatalog", "Bold: start")},
        {QStringLiteral("</b>"), QCoreApplication::translate("TemplateCatalog", "Bold: end")},
    };
    return list;
}

const QList<TemplatePlaceholder>& confluencePlaceholders()
{
    static const QList<TemplatePlaceholder> list{
        {QStringLiteral("{title}"), QCoreApplication::translate("TemplateCatalog", "Page title")},
        {QStringLiteral("{space}"), QCoreApplication::translate("TemplateCatalog", "Space key (e.g. ENG)")},
        {QStringLiteral("{type}"), QCoreApplication::translate("TemplateCatalog", "Page or Blog")},
        {QStringLiteral("{id}"), QCoreApplication::translate("TemplateCatalog", "Page id")},
        {QStringLiteral("<i>"), QCoreApplication::translate("TemplateCatalog", "Italic: start")},
        {QStringLiteral("</i>"), QCoreApplication::translate("TemplateCatalog", "Italic: end")},
        {QStringLiteral("<b>"), QCoreApplication::translate("TemplateCatalog", "Bold: start")},
        {QStringLiteral("</b>"), QCoreApplication::translate("TemplateCatalog", "Bold: end")},
    };
    return list;
}

} // namespace TemplateCatalog
