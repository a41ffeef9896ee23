// SPDX-License-Identifier: GPL-3.0-or-later
// The Confluence tab: the template preview against the sample page and against pages fetched by URL or id.

#include "core/AppInfo.h"
#include "core/Settings.h"
#include "platform/fake/MemorySecretStore.h"
#include "preferences/ConfluenceTab.h"
#include "preferences/PreviewBox.h"
#include "preferences/TemplateField.h"
#include "tests/support/AtlassianTestFixture.h"
#include "tests/support/NamedChild.h"
#include "tests/support/PreferencesDoubles.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
const QString kEmail = QStringLiteral("dev@example.com");
const QString kToken = QStringLiteral("confluence-token");
const QString kAllFields = QStringLiteral("{title} | {space} | {type} | {id}");
} // namespace

class ConfluenceTabTest final : public QObject, private AtlassianTestFixture {
    Q_OBJECT

private:
    template <class T> T* child(const QString& name) const { return namedChild<T>(m_tab.get(), name); }
    QString shown() const { return child<PreviewBox>(QStringLiteral("confluencePreviewTextLabel"))->plainText(); }
    QString source() const { return child<QLabel>(QStringLiteral("confluencePreviewSourceLabel"))->text(); }
    QLabel* errorLabel() const { return child<QLabel>(QStringLiteral("confluencePreviewErrorLabel")); }
    QLineEdit* input() const { return child<QLineEdit>(QStringLiteral("confluencePreviewLineEdit")); }
    QPushButton* fetchButton() const { return child<QPushButton>(QStringLiteral("fetchConfluencePreviewButton")); }

private Q_SLOTS:
    void init()
    {
        startService();
        m_secrets = m_platform->secrets;
        m_secrets->seed(AppInfo::keychainService, AppInfo::keychainAccountConfluence, kToken.toUtf8());
        m_service->setCredentials(kEmail, kToken);
        m_platform->settings().setBaseURL(m_service->baseURL());
        m_platform->settings().setEmail(kEmail);
        m_tab = std::make_unique<ConfluenceTab>(preferencesContext(*m_platform, m_host));
        m_tab->resize(560, 600);
    }

    void cleanup()
    {
        m_tab.reset();
        m_service.reset();
    }

    void sampleAndReset()
    {
        QCOMPARE(source(), QStringLiteral("Sample page"));
        QCOMPARE(shown(), QStringLiteral("Q3 Planning Notes \u2014 ENG"));
        m_platform->settings().setConfluenceTemplate(kAllFields);
        QCOMPARE(shown(), QStringLiteral("Q3 Planning Notes | ENG | Page | 4587213"));
        auto* field = child<TemplateField>(QStringLiteral("confluenceTemplateField"));
        QCOMPARE(field->toPlainText(), kAllFields);
        m_platform->settings().setConfluenceTemplate(QStringLiteral("<b>{title}</b>"));
        QVERIFY(child<PreviewBox>(QStringLiteral("confluencePreviewTextLabel"))
                    ->text()
                    .contains(QStringLiteral("<b>Q3 Planning Notes</b>")));

        auto* reset = child<QPushButton>(QStringLiteral("resetConfluenceTemplateButton"));
        QCOMPARE(reset->toolTip(), QStringLiteral("Restore the default template."));
        reset->click();
        QCOMPARE(m_platform->settings().confluenceTemplate(), QStringLiteral("{title} \u2014 {space}"));
        QCOMPARE(field->toPlainText(), QStringLiteral("{title} \u2014 {space}"));
        QCOMPARE(shown(), QStringLiteral("Q3 Planning Notes \u2014 ENG"));
    }

    void fetchedPages_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("requestPath");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("header");
        QTest::newRow("numeric id") << QStringLiteral(" 12345 ") << QStringLiteral("*/wiki/api/v2/pages/12345")
                                    << QStringLiteral("Numbered | ? | Page | 12345") << QStringLiteral("Page 12345");
        QTest::newRow("page URL") << QStringLiteral("{site}/wiki/spaces/DOCS/pages/777/Runbook")
                                  << QStringLiteral("*/wiki/api/v2/pages/777")
                                  << QStringLiteral("Runbook | DOCS | Page | 777") << QStringLiteral("Page 777");
        QTest::newRow("blog URL") << QStringLiteral("{site}/wiki/spaces/ENG/blog/2024/05/01/98765/Launch")
                                  << QStringLiteral("*/wiki/api/v2/blogposts/98765")
                                  << QStringLiteral("Launch notes | ENG | Blog | 98765")
                                  << QStringLiteral("Page 98765");
    }

    void fetchedPages()
    {
        QFETCH(QString, typed);
        QFETCH(QString, requestPath);
        QFETCH(QString, expected);
        QFETCH(QString, header);
        m_service->setPage(QStringLiteral("12345"), QStringLiteral("Numbered"));
        m_service->setPage(QStringLiteral("777"), QStringLiteral("Runbook"));
        m_service->setBlogPost(QStringLiteral("98765"), QStringLiteral("Launch notes"));
        m_platform->settings().setConfluenceTemplate(kAllFields);

        input()->setText(typed.replace(QStringLiteral("{site}"), m_service->baseURL()));
        QTest::keyClick(input(), Qt::Key_Return);
        QCOMPARE(fetchButton()->text(), QStringLiteral("Fetching\u2026"));
        QVERIFY(!fetchButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(shown(), expected, 20000);
        QCOMPARE(source(), header);
        QCOMPARE(fetchButton()->text(), QStringLiteral("Fetch"));
        QVERIFY(errorLabel()->isHidden());
        QCOMPARE(m_service->requestsTo(requestPath).size(), 1);

        auto* clear = child<QPushButton>(QStringLiteral("clearConfluencePreviewButton"));
        QVERIFY(!clear->isHidden());
        clear->click();
        QCOMPARE(source(), QStringLiteral("Sample page"));
        QCOMPARE(shown(), QStringLiteral("Q3 Planning Notes | ENG | Page | 4587213"));
        QVERIFY(clear->isHidden());
    }

    // "Clear" keeps its room while hidden, so the field beside it keeps its width when it appears.
    void theFetchFieldDoesNotJumpWhenClearAppears()
    {
        m_service->setPage(QStringLiteral("12345"), QStringLiteral("Numbered"));
        m_tab->resize(444, 600);
        m_tab->layout()->activate();
        const int before = input()->width();
        QVERIFY(before > 100);
        input()->setText(QStringLiteral("12345"));
        fetchButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(source(), QStringLiteral("Page 12345"), 20000);
        QVERIFY(!child<QPushButton>(QStringLiteral("clearConfluencePreviewButton"))->isHidden());
        m_tab->layout()->activate();
        QCOMPARE(input()->width(), before);
    }

    void aFailedFetchKeepsThePage()
    {
        m_service->setPage(QStringLiteral("12345"), QStringLiteral("Numbered"));
        input()->setText(QStringLiteral("12345"));
        fetchButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(source(), QStringLiteral("Page 12345"), 20000);
        input()->setText(QStringLiteral("999"));
        fetchButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(errorLabel()->text(), QStringLiteral("Confluence returned HTTP 404"), 20000);
        QVERIFY(!errorLabel()->isHidden());
        QCOMPARE(source(), QStringLiteral("Page 12345"));
        QCOMPARE(shown(), QStringLiteral("Numbered \u2014 ?"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("hasToken");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("no email") << QString() << true << QStringLiteral("12345")
                                  << QStringLiteral("Set your Atlassian email first.");
        QTest::newRow("no token") << kEmail << false << QStringLiteral("12345")
                                  << QStringLiteral("Set your Confluence API token first (Connection tab).");
        QTest::newRow("neither URL nor id") << kEmail << true << QStringLiteral("hello 12")
                                            << QStringLiteral("Paste a Confluence page URL (or a numeric page id).");
        QTest::newRow("page on another site")
            << kEmail << true << QStringLiteral("https://other.atlassian.net/wiki/spaces/X/pages/5/T")
            << QStringLiteral("Paste a Confluence page URL (or a numeric page id).");
        QTest::newRow("blank does nothing") << kEmail << true << QStringLiteral(" \n ") << QString();
    }

    void refusals()
    {
        QFETCH(QString, email);
        QFETCH(bool, hasToken);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        m_platform->settings().setEmail(email);
        if (!hasToken)
            m_secrets->remove(AppInfo::keychainService, AppInfo::keychainAccountConfluence);
        input()->setText(typed);
        QCOMPARE(fetchButton()->isEnabled(), !typed.trimmed().isEmpty());
        QTest::keyClick(input(), Qt::Key_Return);
        // The token comes from the keyring first, so a refusal after that check shows when it has answered.
        QTRY_COMPARE(errorLabel()->text(), error);
        QCOMPARE(errorLabel()->isHidden(), error.isEmpty());
        QTRY_COMPARE(fetchButton()->text(), QStringLiteral("Fetch"));
        QTest::qWait(50);
        QVERIFY(m_service->requests().isEmpty());
    }

    void otherScriptsDigitsCountAsAnId()
    {
        // Arabic-Indic digits have the numeric property, so the input is taken as a page id and handed to the
        // client (which has its own view of such an id); it is not refused as "neither URL nor id".
        input()->setText(QStringLiteral("\u0661\u0662\u0663"));
        fetchButton()->click();
        QCOMPARE(fetchButton()->text(), QStringLiteral("Fetching\u2026"));
        QTRY_COMPARE_WITH_TIMEOUT(fetchButton()->text(), QStringLiteral("Fetch"), 20000);
        QVERIFY(!errorLabel()->text().isEmpty());
        QVERIFY(errorLabel()->text() != QStringLiteral("Paste a Confluence page URL (or a numeric page id)."));
    }

private:
    MemorySecretStore* m_secrets = nullptr;
    RecordingPreferencesHost m_host;
    std::unique_ptr<ConfluenceTab> m_tab;
};

QTEST_MAIN(ConfluenceTabTest)
#include "tst_confluencetab.moc"
