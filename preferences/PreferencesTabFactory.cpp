// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/PreferencesTabFactory.h"

#include "preferences/AccountTab.h"
#include "preferences/ConfluenceTab.h"
#include "preferences/ConnectionTab.h"
#include "preferences/FieldStyles.h"
#include "preferences/GeneralTab.h"
#include "preferences/JiraTab.h"

#include <QWidget>

namespace PreferencesTabFactory {

QWidget* create(PreferencesTab tab, QWidget* parent)
{
    switch (tab) {
    case PreferencesTab::general:
        return new GeneralTab(parent);
    case PreferencesTab::jira:
        return new JiraTab(parent);
    case PreferencesTab::confluence:
        return new ConfluenceTab(parent);
    case PreferencesTab::account:
        return new AccountTab(parent);
    case PreferencesTab::connection:
        return new ConnectionTab(parent);
    }
    return new QWidget(parent);
}

} // namespace PreferencesTabFactory
