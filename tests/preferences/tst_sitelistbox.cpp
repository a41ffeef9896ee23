// SPDX-License-Identifier: GPL-3.0-or-later
// The Connection tab's site list: each site's row, the kind of the selected one, and a Data Center site's
// tokens saved under the site and tested against it.
#include "core/Settings.h"
#include "core/SiteKind.h"
#include "platform/fake/MemorySecretStore.h"
#include "preferences/ConnectionTab.h"
#include "preferences/SiteListBox.h"
#include "tests/support/AtlassianTestFixture.h"
#include "tests/support/PreferencesDoubles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {
const QString kPat = u"pat-site-list-1"_s;
} // namespace

class TestSiteListBox final : public QObject, private AtlassianTestFixture {
    Q_OBJECT

    std::unique_ptr<RecordingPreferencesHost> m_host;
    std::unique_ptr<SiteListBox> m_box;

    QTreeWidget* list() const { return m_box->findChild<QTreeWidget*>(u"siteList"_s); }
    QString column(int row, int column) const { return list()->topLevelItem(row)->text(column); }

private Q_SLOTS:
    void init()
    {
        startService();
        m_service->setDataCenter(u"/jira"_s, kPat);
        Settings& settings = m_platform->settings();
        settings.setBaseURL(u"https://acme.atlassian.net"_s);
        settings.setOtherSiteURLs({m_service->dataCenterURL() + u"/"_s});
        m_host = std::make_unique<RecordingPreferencesHost>();
        m_box = std::make_unique<SiteListBox>(preferencesContext(*m_platform, *m_host));
    }

    void cleanup() { m_box.reset(); }

    void rowsAndKinds()
    {
        QCOMPARE(list()->topLevelItemCount(), 2);
        QCOMPARE(column(0, 1), u"Cloud"_s);
        QCOMPARE(column(1, 1), u"Cloud"_s);
        // Setting the second site's kind from the combo box keeps it in settings and shows its token fields.
        list()->setCurrentItem(list()->topLevelItem(1));
        auto* kind = m_box->findChild<QComboBox*>(u"siteKindCombo"_s);
        kind->setCurrentIndex(1);
        Q_EMIT kind->activated(1);
        QCOMPARE(m_platform->settings().kindOfSite(1), SiteKind::dataCenter);
        QCOMPARE(m_platform->settings().kindOfSite(0), SiteKind::cloud);
        QTRY_COMPARE(column(1, 3), u"Not set"_s);
        QCOMPARE(column(1, 1), u"Data Center"_s);
        QCOMPARE(list()->topLevelItem(1)->data(0, Qt::AccessibleTextRole).toString(),
                 u"127.0.0.1/jira, Data Center, no Jira token, no Confluence token"_s);
        QCOMPARE(list()->currentItem(), list()->topLevelItem(1));
    }

    // A site added now takes the kind its address tells; the sites there before keep theirs.
    void newSitesTakeTheKindOfTheirAddress()
    {
        const QString before = m_platform->settings().otherSiteURLs().first();
        m_platform->settings().setOtherSiteURLs({before, u"https://jira.example.com"_s, u"https://b.atlassian.net"_s});
        QCOMPARE(m_platform->settings().kindOfSite(1), SiteKind::cloud);
        QCOMPARE(m_platform->settings().kindOfSite(2), SiteKind::dataCenter);
        QCOMPARE(m_platform->settings().kindOfSite(3), SiteKind::cloud);
        QCOMPARE(list()->topLevelItemCount(), 4);
        QCOMPARE(column(2, 1), u"Data Center"_s);
    }

    void tokenSavedUnderTheSiteAndTested_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << kPat << u"Connected to 127.0.0.1 (Jira) as Jane Doe."_s;
        QTest::newRow("rejected") << u"stale"_s
                                  << u"Token rejected by 127.0.0.1 (HTTP 401). Create a personal access token in "
                                     "your Jira profile."_s;
    }

    void tokenSavedUnderTheSiteAndTested()
    {
        QFETCH(QString, token);
        QFETCH(QString, message);
        m_platform->settings().setKindOfSite(1, SiteKind::dataCenter);
        list()->setCurrentItem(list()->topLevelItem(1));
        auto* field = m_box->findChild<QLineEdit*>(u"dataCenterJiraToken"_s);
        QVERIFY(field);
        field->setText(token);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(field->text().isEmpty());
        auto* result = m_box->findChild<ConnectionResultLine*>();
        QTRY_COMPARE_WITH_TIMEOUT(result->message(), message, 20000);
        // Under the site's address, never under Orvalin's own service the Cloud tokens use.
        const auto items = m_platform->secrets->items();
        QCOMPARE(items.value({m_service->dataCenterURL(), SiteKinds::dataCenterTokenAccount(u"jira")}), token.toUtf8());
        QCOMPARE(items.size(), 1);
        QTRY_COMPARE(column(1, 3), u"Stored"_s);
        QCOMPARE(column(1, 2), u"Jira"_s);
    }
};

QTEST_MAIN(TestSiteListBox)
#include "tst_sitelistbox.moc"
