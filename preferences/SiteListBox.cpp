// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/SiteListBox.h"

#include "atlassian/ClientContext.h"
#include "atlassian/DataCenterCheck.h"
#include "atlassian/SiteHost.h"
#include "core/Dispatch.h"
#include "core/KeyringQueue.h"
#include "core/Settings.h"
#include "core/SiteKind.h"
#include "preferences/ConnectionTab.h"
#include "preferences/FieldStyles.h"
#include "preferences/PreferencesContext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QString service(const QString& site)
{
    return SiteHost::parse(site, SiteKind::dataCenter).value_or(SiteHost::Site{}).base();
}
} // namespace

SiteListBox::SiteListBox(const PreferencesContext& context, QWidget* parent)
    : QWidget(parent), m_settings(context.settings), m_keyring(context.keyring), m_http(context.http)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(FieldStyles::groupSpacing);
    stack->addWidget(FieldStyles::fieldLabel(tr("Sites"), this));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("siteList"));
    m_list->setAccessibleName(tr("Sites"));
    m_list->setAccessibleDescription(tr("Every configured site with its kind, products and token state"));
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({tr("Address"), tr("Kind"), tr("Products"), tr("Token")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->setFixedHeight(m_list->fontMetrics().lineSpacing() * 6);
    stack->addWidget(m_list);

    auto* kindRow = new QHBoxLayout;
    auto* kindLabel = new QLabel(tr("&Kind of the selected site:"), this);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("siteKindCombo"));
    m_kind->addItem(tr("Cloud"), int(SiteKind::cloud));
    m_kind->addItem(tr("Data Center"), int(SiteKind::dataCenter));
    m_kind->setAccessibleName(tr("Kind of the selected site"));
    kindLabel->setBuddy(m_kind);
    kindRow->addWidget(kindLabel);
    kindRow->addWidget(m_kind);
    kindRow->addStretch(1);
    stack->addLayout(kindRow);

    const auto tokenRow = [this, stack](bool jira) {
        const QString product = jira ? tr("Jira") : tr("Confluence");
        auto* row = new QHBoxLayout;
        auto* field = new QLineEdit(this);
        field->setEchoMode(QLineEdit::Password);
        field->setObjectName(jira ? QStringLiteral("dataCenterJiraToken")
                                  : QStringLiteral("dataCenterConfluenceToken"));
        field->setAccessibleName(tr("%1 personal access token of the selected site").arg(product));
        field->setPlaceholderText(tr("%1 personal access token").arg(product));
        auto* test = new QPushButton(tr("Save and Test %1").arg(product), this);
        test->setAccessibleName(tr("Save and test the %1 token of the selected site").arg(product));
        row->addWidget(field, 1);
        row->addWidget(test);
        stack->addLayout(row);
        connect(test, &QPushButton::clicked, this, [this, jira] { saveAndTest(jira); });
        connect(field, &QLineEdit::returnPressed, this, [this, jira] { saveAndTest(jira); });
        (jira ? m_jiraToken : m_confluenceToken) = field;
        (jira ? m_testJira : m_testConfluence) = test;
    };
    tokenRow(true);
    tokenRow(false);
    m_result = new ConnectionResultLine(this);
    stack->addWidget(m_result);

    setTabOrder(m_list, m_kind);
    setTabOrder(m_kind, m_jiraToken);
    setTabOrder(m_jiraToken, m_testJira);
    setTabOrder(m_testJira, m_confluenceToken);
    setTabOrder(m_confluenceToken, m_testConfluence);

    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(m_kind, &QComboBox::activated, this, [this] {
        const int site = selectedSite();
        if (site < 0)
            return;
        m_settings.setKindOfSite(site, SiteKind(m_kind->currentData().toInt()));
    });
    m_known = m_settings.siteURLs();
    connect(&m_settings, &Settings::otherSiteURLsChanged, this, [this] {
        // The stored tokens' state is per index; the indexes have moved.
        m_stored.clear();
        proposeKindsOfNewSites();
        rebuild();
    });
    connect(&m_settings, &Settings::baseURLChanged, this, [this] { rebuild(); });
    connect(&m_settings, &Settings::siteKindsChanged, this, [this] { rebuild(); });
    rebuild();
}

void SiteListBox::proposeKindsOfNewSites()
{
    const QStringList sites = m_settings.siteURLs();
    for (qsizetype site = 0; site < sites.size(); ++site) {
        if (m_known.contains(sites.at(site)))
            continue;
        if (SiteKinds::fromAddress(sites.at(site)) == SiteKind::dataCenter)
            m_settings.setKindOfSite(site, SiteKind::dataCenter);
    }
    m_known = sites;
}

int SiteListBox::selectedSite() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

QString SiteListBox::rowDescription(int site) const
{
    const QString url = m_settings.siteURLs().value(site);
    const bool dataCenter = m_settings.kindOfSite(site) == SiteKind::dataCenter;
    const std::optional<SiteHost::Site> parsed = SiteHost::parse(url, m_settings.kindOfSite(site));
    const QString address = parsed ? parsed->host + parsed->contextPath : url;
    if (!dataCenter)
        return tr("%1, Cloud, Jira and Confluence, the account's tokens").arg(address);
    const QPair<bool, bool> stored = m_stored.value(site);
    const QString jira = stored.first ? tr("Jira token stored") : tr("no Jira token");
    const QString confluence = stored.second ? tr("Confluence token stored") : tr("no Confluence token");
    return tr("%1, Data Center, %2, %3").arg(address, jira, confluence);
}

void SiteListBox::rebuild()
{
    const int selected = selectedSite();
    m_list->clear();
    const QStringList sites = m_settings.siteURLs();
    for (int site = 0; site < sites.size(); ++site) {
        if (sites.at(site).trimmed().isEmpty())
            continue;
        const bool dataCenter = m_settings.kindOfSite(site) == SiteKind::dataCenter;
        const QPair<bool, bool> stored = m_stored.value(site);
        QString products = tr("Jira, Confluence");
        QString token = tr("Account tokens");
        if (dataCenter) {
            QStringList held;
            if (stored.first)
                held.append(tr("Jira"));
            if (stored.second)
                held.append(tr("Confluence"));
            products = held.isEmpty() ? tr("None yet") : held.join(QStringLiteral(", "));
            token = held.isEmpty() ? tr("Not set") : tr("Stored");
        }
        auto* item = new QTreeWidgetItem(
            m_list, {sites.at(site), dataCenter ? tr("Data Center") : tr("Cloud"), products, token});
        item->setData(0, Qt::UserRole, site);
        // The first cell tells the whole row; the others their column and value, as one moves across.
        item->setData(0, Qt::AccessibleTextRole, rowDescription(site));
        for (int column = 1; column < 4; ++column)
            item->setData(column, Qt::AccessibleTextRole,
                          m_list->headerItem()->text(column) + QStringLiteral(": ") + item->text(column));
        if (site == selected)
            m_list->setCurrentItem(item);
        if (dataCenter && !m_stored.contains(site)) {
            m_stored.insert(site, {false, false});
            for (const bool jira : {true, false}) {
                QPointer<SiteListBox> self(this);
                m_keyring.checkToken(
                    SiteKinds::dataCenterTokenAccount(jira ? u"jira" : u"confluence"), this,
                    [self, site, jira](KeyringQueue::TokenRead::Status status) {
                        if (!self)
                            return;
                        QPair<bool, bool>& entry = self->m_stored[site];
                        (jira ? entry.first : entry.second) = status == KeyringQueue::TokenRead::Status::found;
                        self->rebuild();
                    },
                    service(sites.at(site)));
            }
        }
    }
    if (!m_list->currentItem() && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    showSelected();
}

void SiteListBox::showSelected()
{
    const int site = selectedSite();
    const bool dataCenter = site >= 0 && m_settings.kindOfSite(site) == SiteKind::dataCenter;
    m_kind->setEnabled(site >= 0);
    m_kind->setCurrentIndex(dataCenter ? 1 : 0);
    for (QWidget* widget : {static_cast<QWidget*>(m_jiraToken), static_cast<QWidget*>(m_confluenceToken),
                            static_cast<QWidget*>(m_testJira), static_cast<QWidget*>(m_testConfluence)})
        widget->setVisible(dataCenter);
}

void SiteListBox::saveAndTest(bool jira)
{
    const int site = selectedSite();
    if (site < 0 || m_settings.kindOfSite(site) != SiteKind::dataCenter)
        return;
    QLineEdit* field = jira ? m_jiraToken : m_confluenceToken;
    const QString token = field->text().trimmed();
    field->clear();
    const QString url = m_settings.siteURLs().value(site);
    const QString account = SiteKinds::dataCenterTokenAccount(jira ? u"jira" : u"confluence");
    QPointer<SiteListBox> self(this);
    m_result->setResult(tr("Testing\u2026"), false);
    const auto test = [self, url, token, jira] {
        ClientContext context;
        context.http = &self->m_http;
        context.site = url;
        context.token = token;
        context.dataCenter = true;
        Dispatch::inBackground<ConnectionCheck::Outcome>(
            self,
            [context, jira] {
                return DataCenterCheck::run(context, jira ? ConnectionCheck::Product::jira
                                                          : ConnectionCheck::Product::confluence);
            },
            [self](const ConnectionCheck::Outcome& outcome) {
                if (self)
                    self->m_result->setResult(outcome.message, !outcome.accepted);
            });
    };
    const auto saved = [self, site, jira, test, token](bool ok) {
        if (!self)
            return;
        if (!ok) {
            self->m_result->setResult(tr("The keyring did not store the token."), true);
            return;
        }
        QPair<bool, bool>& entry = self->m_stored[site];
        (jira ? entry.first : entry.second) = !token.isEmpty();
        self->rebuild();
        if (!token.isEmpty())
            test();
        else
            self->m_result->setResult(tr("Token removed."), false);
    };
    if (token.isEmpty())
        m_keyring.deleteToken(
            account, this, [saved] { saved(true); }, service(url));
    else
        m_keyring.saveToken(token, account, this, saved, service(url));
}
