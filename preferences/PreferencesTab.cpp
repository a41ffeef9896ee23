// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/PreferencesTab.h"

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

} // namespace PreferencesTabs
