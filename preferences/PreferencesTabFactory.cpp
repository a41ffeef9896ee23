// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/PreferencesTabFactory.h"

#include "preferences/AccountTab.h"
#include "preferences/FieldStyles.h"
#include "preferences/GeneralTab.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Stands in for a tab whose controls are not built yet.
QWidget* placeholderTab(PreferencesTab tab, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(PreferencesTabs::stackSpacing(tab));
    layout->addWidget(FieldStyles::sectionHeader(PreferencesTabs::title(tab), widget));
    layout->addWidget(FieldStyles::caption(PreferencesTabs::title(tab) + QStringLiteral(" settings"), widget));
    return widget;
}
} // namespace

namespace PreferencesTabFactory {

QWidget* create(PreferencesTab tab, QWidget* parent)
{
    switch (tab) {
    case PreferencesTab::general:
        return new GeneralTab(parent);
    case PreferencesTab::jira:
        return placeholderTab(tab, parent);
    case PreferencesTab::confluence:
        return placeholderTab(tab, parent);
    case PreferencesTab::account:
        return new AccountTab(parent);
    case PreferencesTab::connection:
        return placeholderTab(tab, parent);
    }
    return placeholderTab(tab, parent);
}

} // namespace PreferencesTabFactory
