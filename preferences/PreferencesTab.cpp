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

QColor iconTileColor(PreferencesTab tab)
{
    switch (tab) {
    case PreferencesTab::general:
        return QColor::fromRgbF(0.52f, 0.74f, 0.96f);
    case PreferencesTab::jira:
        return QColor::fromRgbF(0.96f, 0.81f, 0.49f);
    case PreferencesTab::confluence:
        return QColor::fromRgbF(0.55f, 0.80f, 0.78f);
    case PreferencesTab::account:
        return QColor::fromRgbF(0.78f, 0.70f, 0.94f);
    case PreferencesTab::connection:
        return QColor::fromRgbF(0.94f, 0.73f, 0.84f);
    }
    return {};
}

QColor iconGlyphColor(PreferencesTab tab)
{
    switch (tab) {
    case PreferencesTab::general:
        return QColor::fromRgbF(0.17f, 0.36f, 0.64f);
    case PreferencesTab::jira:
        return QColor::fromRgbF(0.70f, 0.46f, 0.12f);
    case PreferencesTab::confluence:
        return QColor::fromRgbF(0.10f, 0.42f, 0.40f);
    case PreferencesTab::account:
        return QColor::fromRgbF(0.42f, 0.28f, 0.66f);
    case PreferencesTab::connection:
        return QColor::fromRgbF(0.60f, 0.17f, 0.38f);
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
