// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/PreferencesTabFactory.h"

#include "preferences/AccountTab.h"
#include "preferences/ConfluenceTab.h"
#include "preferences/ConnectionTab.h"
#include "preferences/FieldStyles.h"
#include "preferences/GeneralTab.h"
#include "preferences/JiraTab.h"
#include "preferences/PreferencesContext.h"

#include <QWidget>

namespace PreferencesTabFactory {

QWidget* create(PreferencesTab tab, const PreferencesContext& context, JiraPreviewState& preview, QWidget* parent)
{
    switch (tab) {
    case PreferencesTab::general:
        return new GeneralTab(context, preview, parent);
    case PreferencesTab::jira:
        return new JiraTab(context, preview, parent);
    case PreferencesTab::confluence:
        return new ConfluenceTab(context, parent);
    case PreferencesTab::account:
        return new AccountTab(context.settings, parent);
    case PreferencesTab::connection:
        return new ConnectionTab(context, parent);
    }
    return new QWidget(parent);
}

} // namespace PreferencesTabFactory
