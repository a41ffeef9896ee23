// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/PreferencesTab.h"

#include "preferences/FieldStyles.h"

namespace PreferencesTabs {

const QList<PreferencesTab>& allCases()
{
    static const QList<PreferencesTab> cases{PreferencesTab::general, PreferencesTab::jira, PreferencesTab::confluence,
                                             PreferencesTab::account, PreferencesTab::connection};
    return cases;
}

QString title(PreferencesTab tab)
{
    switch (tab) {
    case PreferencesTab::general:
        return QStringLiteral("General");
    case PreferencesTab::jira:
        return QStringLiteral("Jira");
    case PreferencesTab::confluence:
        return QStringLiteral("Confluence");
    case PreferencesTab::account:
        return QStringLiteral("ID Links");
    case PreferencesTab::connection:
        return QStringLiteral("Connection");
    }
    return {};
}

QString identifier(PreferencesTab tab)
{
    switch (tab) {
    case PreferencesTab::general:
        return QStringLiteral("general");
    case PreferencesTab::jira:
        return QStringLiteral("jira");
    case PreferencesTab::confluence:
        return QStringLiteral("confluence");
    case PreferencesTab::account:
        return QStringLiteral("account");
    case PreferencesTab::connection:
        return QStringLiteral("connection");
    }
    return {};
}

int stackSpacing(PreferencesTab tab)
{
    switch (tab) {
    case PreferencesTab::general:
        return FieldStyles::generalSpacing;
    case PreferencesTab::jira:
        return FieldStyles::jiraSpacing;
    case PreferencesTab::confluence:
        return FieldStyles::confluenceSpacing;
    case PreferencesTab::account:
        return FieldStyles::accountSpacing;
    case PreferencesTab::connection:
        return FieldStyles::connectionSpacing;
    }
    return 0;
}

} // namespace PreferencesTabs
