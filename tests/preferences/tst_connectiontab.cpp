// SPDX-License-Identifier: GPL-3.0-or-later
// The Connection tab against the local Atlassian service and an in-memory keyring: saving, clearing and
// testing both tokens, with every message the user can see.

#include "core/AppInfo.h"
#include "core/Settings.h"
#include "platform/fake/FakeUrlOpener.h"
#include "platform/fake/MemorySecretStore.h"
#include "preferences/ConnectionTab.h"
#include "preferences/FieldStyles.h"
#include "tests/support/AtlassianTestFixture.h"
#include "tests/support/NamedChild.h"
#include "tests/support/PreferencesDoubles.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <memory>

namespace {
const QString kEmail = QStringLiteral("dev@example.com");
const QString kJiraToken = QStringLiteral("jira-secret-TOKEN-1");
const QString kConfluenceToken = QStringLiteral("confluence-secret-TOKEN-2");
const QString kTenantCloudId = QStringLiteral("11111111-2222-3333-4444-555555555555");

enum class Side { jira, confluence };
} // namespace

Q_DECLARE_METATYPE(Side)

class ConnectionTabTest final : public QObject, private AtlassianTestFixture {
    Q_OBJECT

private:
    QByteArray stored(const QString& account) const
    {
        return m_secrets->items().value({AppInfo::keychainService, account});
    }
    template <class T> T* child(const QString& name) const { return namedChild<T>(m_tab.get(), name); }
    QLineEdit* tokenField(Side side) const
    {
        return child<QLineEdit>(side == Side::jira ? QStringLiteral("jiraTokenLineEdit")
                                                   : QStringLiteral("confluenceTokenLineEdit"));
    }
    QPushButton* saveButton(Side side) const
    {
        return child<QPushButton>(side == Side::jira ? QStringLiteral("saveJiraTokenButton")
                                                     : QStringLiteral("saveConfluenceTokenButton"));
    }
    QPushButton* testButton(Side side) const
    {
        return child<QPushButton>(side == Side::jira ? QStringLiteral("testJiraConnectionButton")
                                                     : QStringLiteral("testConfluenceConnectionButton"));
    }
    ConnectionResultLine* result(Side side) const
    {
        return child<ConnectionResultLine>(side == Side::jira ? QStringLiteral("jiraResultLine")
                                                              : QStringLiteral("confluenceResultLine"));
    }
    QString account(Side side) const
    {
        return side == Side::jira ? AppInfo::keychainAccount : AppInfo::keychainAccountConfluence;
    }
    void makeTab()
    {
        m_tab.reset();
        m_tab = std::make_unique<ConnectionTab>(preferencesContext(*m_platform, m_delegate));
        // The stored tokens arrive from the keyring queue; the tests type over what it shows.
        QTRY_VERIFY(m_tab->storedTokensLoaded());
        m_tab->resize(560, 700);
    }

private Q_SLOTS:

    void init()
    {
        startService();
        m_service->setTenantCloudId(kTenantCloudId);
        m_secrets = m_platform->secrets;
        m_urls = m_platform->urls;
        m_delegate.trayRefreshes = 0;
        m_platform->settings().setBaseURL(m_service->baseURL());
        m_platform->settings().setEmail(kEmail);
        makeTab();
    }

    void cleanup()
    {
        // Nothing the tab did may put a token into the activity log.
        for (const QString& line : logMessages()) {
            QVERIFY2(!line.contains(kJiraToken) && !line.contains(kConfluenceToken), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("Basic ")), qPrintable(line));
        }
        m_tab.reset();
        m_service.reset();
    }

    void fieldsAreMaskedAndShowTheStoredTokens()
    {
        m_secrets->seed(AppInfo::keychainService, AppInfo::keychainAccount, kJiraToken.toUtf8());
        m_secrets->seed(AppInfo::keychainService, AppInfo::keychainAccountConfluence, kConfluenceToken.toUtf8());
        makeTab();
        for (Side side : {Side::jira, Side::confluence}) {
            QCOMPARE(tokenField(side)->echoMode(), QLineEdit::Password);
            QVERIFY(tokenField(side)->displayText() != tokenField(side)->text());
        }
        QCOMPARE(tokenField(Side::jira)->text(), kJiraToken);
        QCOMPARE(tokenField(Side::confluence)->text(), kConfluenceToken);
        QCOMPARE(tokenField(Side::jira)->placeholderText(), QStringLiteral("Paste your scoped Jira token here"));
        QCOMPARE(tokenField(Side::confluence)->placeholderText(),
                 QStringLiteral("Paste your scoped Confluence token here"));
        QVERIFY(tokenField(Side::jira)
                    ->toolTip()
                    .startsWith(QStringLiteral("How to get a scoped Jira API token:\n"
                                               "\u2022 Go to id.atlassian.com \u2192 "
                                               "Security \u2192 API tokens\n")));
        QCOMPARE(tokenField(Side::jira)->toolTip().count(QLatin1Char('\n')), 6);
        QCOMPARE(tokenField(Side::confluence)->toolTip().count(QLatin1Char('\n')), 7);
        QVERIFY(tokenField(Side::confluence)
                    ->toolTip()
                    .endsWith(QStringLiteral("click Save Token\n(Atlassian tokens are single-product, so this is "
                                             "separate from Jira's.)")));
    }

    // A closed window keeps no token in memory: the fields are emptied when it closes and filled from the keyring
    // again when it opens.
    void closingTheWindowDropsTheTokens()
    {
        m_secrets->seed(AppInfo::keychainService, AppInfo::keychainAccount, kJiraToken.toUtf8());
        m_secrets->seed(AppInfo::keychainService, AppInfo::keychainAccountConfluence, kConfluenceToken.toUtf8());
        makeTab();
        m_tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tab.get()));
        QCOMPARE(tokenField(Side::jira)->text(), kJiraToken);
        m_tab->hide();
        QCOMPARE(tokenField(Side::jira)->text(), QString());
        QCOMPARE(tokenField(Side::confluence)->text(), QString());
        m_tab->show();
        QTRY_COMPARE(tokenField(Side::jira)->text(), kJiraToken);
        QTRY_COMPARE(tokenField(Side::confluence)->text(), kConfluenceToken);
        QVERIFY(!tokenField(Side::jira)->isModified());
    }

    void tokenHelpNamesTheProductAndItsScope_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("help");
        const QString common = QStringLiteral("\u2022 Go to id.atlassian.com \u2192 Security \u2192 API tokens\n"
                                              "\u2022 Click \"Create API token with scopes\" (not the plain button)\n");
        const QString ending = QStringLiteral("\u2022 Set a 90-day expiry\n"
                                              "\u2022 Copy the token, paste it here, click Save Token");
        QTest::newRow("jira") << int(Side::jira)
                              << QStringLiteral("How to get a scoped Jira API token:\n") + common +
                                     QStringLiteral("\u2022 Pick app: Jira, then your site\n"
                                                    "\u2022 Scope: read:jira-work (add read:me to also show your "
                                                    "name in Test Connection)\n") +
                                     ending;
        QTest::newRow("confluence")
            << int(Side::confluence)
            << QStringLiteral("How to get a scoped Confluence API token:\n") + common +
                   QStringLiteral("\u2022 Pick app: Confluence, then your site\n"
                                  "\u2022 Scopes: read:page:confluence and read:space:confluence (short links and "
                                  "view-action links name the space only by its id)\n") +
                   ending +
                   QStringLiteral("\n(Atlassian tokens are single-product, so this is "
                                  "separate from Jira's.)");
    }

    void tokenHelpNamesTheProductAndItsScope()
    {
        QFETCH(int, side);
        QFETCH(QString, help);
        makeTab();
        QCOMPARE(tokenField(Side(side))->toolTip(), help);
    }

    void siteAndEmailWriteThroughAndEditingTheSiteForgetsTheCloudId()
    {
        auto* site = child<QLineEdit>(QStringLiteral("baseUrlLineEdit"));
        auto* email = child<QLineEdit>(QStringLiteral("emailLineEdit"));
        QCOMPARE(site->text(), m_service->baseURL());
        QCOMPARE(site->placeholderText(), QStringLiteral("https://your-team.atlassian.net"));
        QCOMPARE(email->placeholderText(), QStringLiteral("you@example.com"));
        m_platform->settings().setCloudId(QStringLiteral("cached"));
        site->setFocus();
        site->selectAll();
        QTest::keyClicks(site, QStringLiteral("https://team.example.net"));
        QCOMPARE(m_platform->settings().baseURL(), QStringLiteral("https://team.example.net"));
        QCOMPARE(m_platform->defaults->value(QStringLiteral("jiraBaseURL")).toString(),
                 QStringLiteral("https://team.example.net"));
        QCOMPARE(m_platform->settings().cloudId(), QString());
        email->selectAll();
        QTest::keyClicks(email, QStringLiteral("me@example.org"));
        QCOMPARE(m_platform->settings().email(), QStringLiteral("me@example.org"));
    }

    void otherSitesOnePerLine()
    {
        auto* sites = child<QPlainTextEdit>(QStringLiteral("otherSitesTextEdit"));
        QCOMPARE(sites->toPlainText(), QString());
        sites->setFocus();
        QTest::keyClicks(sites, QStringLiteral("https://beta.atlassian.net"));
        QTest::keyClick(sites, Qt::Key_Return);
        QTest::keyClick(sites, Qt::Key_Return);
        QTest::keyClicks(sites, QStringLiteral("https://gamma.atlassian.net"));
        QCOMPARE(m_platform->settings().siteURLs(),
                 (QStringList{m_service->baseURL(), QStringLiteral("https://beta.atlassian.net"),
                              QStringLiteral("https://gamma.atlassian.net")}));
        // The blank line the user left stays where it is; a change made elsewhere shows up.
        QCOMPARE(sites->toPlainText(), QStringLiteral("https://beta.atlassian.net\n\nhttps://gamma.atlassian.net"));
        m_platform->settings().setOtherSiteURLs({QStringLiteral("https://delta.atlassian.net")});
        QCOMPARE(sites->toPlainText(), QStringLiteral("https://delta.atlassian.net"));
        // Tab leaves the field rather than typing a tab into a site.
        QTest::keyClick(sites, Qt::Key_Tab);
        QVERIFY(!sites->hasFocus());
    }

    void tokenLinkOpensTheTokenPage()
    {
        auto* link = child<QToolButton>(QStringLiteral("apiTokensLinkButton"));
        QCOMPARE(link->text(), QStringLiteral("Create or manage API tokens at id.atlassian.com"));
        QCOMPARE(link->toolTip(), QStringLiteral("Opens the Atlassian API tokens page in your browser."));
        link->click();
        QCOMPARE(m_urls->opened(),
                 QList<QUrl>{QUrl(QStringLiteral("https://id.atlassian.com/manage-profile/security/api-tokens"))});
    }

    void saveAndClear_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("keyringFails");
        QTest::addColumn<QByteArray>("expectedStored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("isError");

        QTest::newRow("jira save trims") << Side::jira << QStringLiteral("  \tabc123 \n") << false
                                         << QByteArray("abc123") << QStringLiteral("Token saved to keyring.") << false;
        QTest::newRow("jira keyring refuses") << Side::jira << QStringLiteral("abc123") << true << QByteArray()
                                              << QStringLiteral("Failed to save token to keyring.") << true;
        QTest::newRow("jira blank clears") << Side::jira << QStringLiteral("   ") << false << QByteArray()
                                           << QStringLiteral("Token cleared.") << false;
        QTest::newRow("confluence save trims")
            << Side::confluence << QStringLiteral(" xyz ") << false << QByteArray("xyz")
            << QStringLiteral("Confluence token saved to keyring.") << false;
        QTest::newRow("confluence keyring refuses")
            << Side::confluence << QStringLiteral("xyz") << true << QByteArray()
            << QStringLiteral("Failed to save Confluence token to keyring.") << true;
        QTest::newRow("confluence blank clears") << Side::confluence << QString() << false << QByteArray()
                                                 << QStringLiteral("Confluence token cleared.") << false;
    }

    void saveAndClear()
    {
        QFETCH(Side, side);
        QFETCH(QString, typed);
        QFETCH(bool, keyringFails);
        QFETCH(QByteArray, expectedStored);
        QFETCH(QString, message);
        QFETCH(bool, isError);

        // A token is already stored with a date: a clear must remove both, a failed save must keep the date.
        const QDateTime earlier = QDateTime::currentDateTimeUtc().addDays(-30);
        m_secrets->seed(AppInfo::keychainService, account(side), "old-token");
        m_platform->settings().setTokenSavedAt(earlier);
        m_secrets->setFailing(keyringFails);

        tokenField(side)->setText(typed);
        QSignalSpy shown(result(side), &ConnectionResultLine::resultShown);
        QTest::keyClick(tokenField(side), Qt::Key_Return);

        // The keyring is asked off the main thread; the line shows the outcome once it has answered.
        QVERIFY(shown.wait(10000));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(result(side)->message(), message);
        QCOMPARE(result(side)->isError(), isError);
        QVERIFY(!result(side)->isHidden());
        QCOMPARE(tokenField(side)->text(), typed);
        m_secrets->setFailing(false);
        if (keyringFails)
            QCOMPARE(stored(account(side)), QByteArray("old-token"));
        else
            QCOMPARE(stored(account(side)), expectedStored);

        auto* age = child<QLabel>(QStringLiteral("tokenAgeLabel"));
        const bool blank = typed.trimmed().isEmpty();
        if (side == Side::jira) {
            QCOMPARE(m_delegate.trayRefreshes, 1);
            if (keyringFails) {
                QCOMPARE(m_platform->settings().tokenSavedAt(), std::optional<QDateTime>(earlier));
            } else if (blank) {
                QCOMPARE(m_platform->settings().tokenSavedAt(), std::nullopt);
                QVERIFY(!m_platform->defaults->contains(QStringLiteral("tokenSavedAt")));
                QVERIFY(age->isHidden());
            } else {
                QVERIFY(m_platform->settings().tokenSavedAt().has_value());
                QVERIFY(qAbs(m_platform->settings().tokenSavedAt()->secsTo(QDateTime::currentDateTimeUtc())) < 60);
                QCOMPARE(age->text(), QStringLiteral("Token saved today."));
                QVERIFY(!age->isHidden());
            }
        } else {
            // The Confluence side has no date and no status icon of its own.
            QCOMPARE(m_delegate.trayRefreshes, 0);
            QCOMPARE(m_platform->settings().tokenSavedAt(), std::optional<QDateTime>(earlier));
        }
    }

    void buttonsRunTheSameSave()
    {
        tokenField(Side::jira)->setText(QStringLiteral("from-button"));
        saveButton(Side::jira)->click();
        QTRY_COMPARE(stored(AppInfo::keychainAccount), QByteArray("from-button"));
        tokenField(Side::confluence)->setText(QStringLiteral("from-button-2"));
        saveButton(Side::confluence)->click();
        QTRY_COMPARE(stored(AppInfo::keychainAccountConfluence), QByteArray("from-button-2"));
        QCOMPARE(saveButton(Side::jira)->text(), QStringLiteral("Save Token"));
        QCOMPARE(testButton(Side::confluence)->text(), QStringLiteral("Test Connection"));
    }

    void theLastSaveWins()
    {
        QSignalSpy shown(result(Side::jira), &ConnectionResultLine::resultShown);
        for (const QString& token : {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}) {
            tokenField(Side::jira)->setText(token);
            saveButton(Side::jira)->click();
        }
        QTRY_COMPARE(shown.size(), 3);
        QCOMPARE(stored(AppInfo::keychainAccount), QByteArray("third"));
        QCOMPARE(m_delegate.trayRefreshes, 3);
    }

    void tokenAgeLine_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nudge");
        QTest::newRow("today") << 0 << QStringLiteral("Token saved today.") << false;
        QTest::newRow("one day") << 1 << QStringLiteral("Token saved 1 day ago.") << false;
        QTest::newRow("two days") << 2 << QStringLiteral("Token saved 2 days ago.") << false;
        QTest::newRow("79 days") << 79 << QStringLiteral("Token saved 79 days ago.") << false;
        QTest::newRow("80 days") << 80 << QStringLiteral("Token saved 80 days ago. \u2014 consider rotating.") << true;
        QTest::newRow("400 days") << 400 << QStringLiteral("Token saved 400 days ago. \u2014 consider rotating.")
                                  << true;
    }

    void tokenAgeLine()
    {
        QFETCH(int, days);
        QFETCH(QString, text);
        QFETCH(bool, nudge);
        auto* age = child<QLabel>(QStringLiteral("tokenAgeLabel"));
        QVERIFY(age->isHidden());
        // An hour more than the whole days, so the count is not at the edge of a day.
        m_platform->settings().setTokenSavedAt(QDateTime::currentDateTimeUtc().addDays(-days).addSecs(-3600));
        QCOMPARE(age->text(), text);
        QVERIFY(!age->isHidden());
        QCOMPARE(age->property("rotationNudge").toBool(), nudge);
        const QColor shown = age->palette().color(age->foregroundRole());
        QCOMPARE(shown == FieldStyles::warningColor(age->palette()), nudge);
        if (!nudge)
            QCOMPARE(shown, age->palette().color(QPalette::PlaceholderText));
    }

    void testConnection_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("typedToken");
        QTest::addColumn<QString>("tenantScript"); // "", "500"
        QTest::addColumn<int>("probeStatus");      // 0 = the service's own answer
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("isError");
        QTest::addColumn<bool>("storesCloudId");

        const QString host = QStringLiteral("127.0.0.1");
        for (Side side : {Side::jira, Side::confluence}) {
            const bool jira = side == Side::jira;
            const QString token = jira ? kJiraToken : kConfluenceToken;
            const QByteArray prefix = jira ? "jira: " : "confluence: ";
            QTest::newRow(prefix + "connected")
                << side << kEmail << QStringLiteral("  ") + token + QStringLiteral(" ") << QString() << 0
                << (jira ? QStringLiteral("Connected to ") + host + QStringLiteral(". The token was sent to {gateway}.")
                         : QStringLiteral("Connected to Confluence on ") + host +
                               QStringLiteral(". The token was sent to {gateway}."))
                << false << true;
            QTest::newRow(prefix + "no email") << side << QString() << token << QString() << 0
                                               << QStringLiteral("Set your Atlassian email first.") << true << false;
            QTest::newRow(prefix + "no token") << side << kEmail << QString() << QString() << 0
                                               << (jira ? QStringLiteral("Set your API token first.")
                                                        : QStringLiteral("Set your Confluence API token first."))
                                               << true << false;
            QTest::newRow(prefix + "discovery fails")
                << side << kEmail << token << QStringLiteral("500") << 0
                << QStringLiteral("Couldn't read cloud ID from 127.0.0.1 (HTTP 500)") << true << false;
            QTest::newRow(prefix + "probe rejected")
                << side << kEmail << token << QString() << 401
                << (jira ? QStringLiteral("Token rejected (HTTP 401). Check the email + token combination.")
                         : QStringLiteral("Confluence token rejected (HTTP 401). Check the email + token combination."))
                << true << false;
        }
        QTest::newRow("jira: probe without scope")
            << Side::jira << kEmail << kJiraToken << QString() << 403
            << QStringLiteral("Token lacks read:jira-work for reading issues (HTTP 403). Re-mint with that scope.")
            << true << false;
    }

    void testConnection()
    {
        QFETCH(Side, side);
        QFETCH(QString, email);
        QFETCH(QString, typedToken);
        QFETCH(QString, tenantScript);
        QFETCH(int, probeStatus);
        QFETCH(QString, message);
        QFETCH(bool, isError);
        QFETCH(bool, storesCloudId);
        message.replace(QStringLiteral("{gateway}"), QUrl(m_service->gatewayURL()).authority());

        m_platform->settings().setEmail(email);
        m_platform->settings().setCloudId(QStringLiteral("previous"));
        m_service->setCredentials(kEmail, typedToken.trimmed());
        if (tenantScript == QStringLiteral("500"))
            m_service->script(QStringLiteral("/_edge/tenant_info"), AtlassianService::Response{500, {}, {}, 0});
        if (probeStatus != 0) {
            m_service->script(QStringLiteral("*/issue/ORVALIN-0*"), AtlassianService::Response{probeStatus, {}, {}, 0});
            m_service->script(QStringLiteral("*/wiki/api/v2/pages*"),
                              AtlassianService::Response{probeStatus, {}, {}, 0});
        }

        tokenField(side)->setText(typedToken);
        QSignalSpy shown(result(side), &ConnectionResultLine::resultShown);
        testButton(side)->click();

        const bool jira = side == Side::jira;
        const bool blank = typedToken.trimmed().isEmpty();
        const bool reachesNetwork = !email.isEmpty() && !blank;
        // The save's own message comes first and is then replaced; "Testing…" shows while the network runs.
        QList<QPair<QString, bool>> expected;
        if (blank)
            expected.append(
                {jira ? QStringLiteral("Token cleared.") : QStringLiteral("Confluence token cleared."), false});
        else
            expected.append({jira ? QStringLiteral("Token saved to keyring.")
                                  : QStringLiteral("Confluence token saved to keyring."),
                             false});
        if (reachesNetwork)
            expected.append({QStringLiteral("Testing\u2026"), false});
        expected.append({message, isError});
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), expected.size(), 20000);
        QList<QPair<QString, bool>> seen;
        for (const auto& arguments : std::as_const(shown))
            seen.append({arguments.at(0).toString(), arguments.at(1).toBool()});
        QCOMPARE(seen, expected);
        QCOMPARE(result(side)->message(), message);
        QCOMPARE(result(side)->isError(), isError);
        // The token in the field was saved first, whatever the test's outcome.
        QCOMPARE(stored(account(side)), typedToken.trimmed().toUtf8());
        if (storesCloudId) {
            QCOMPARE(m_platform->settings().cloudId(), kTenantCloudId);
            QCOMPARE(m_platform->defaults->value(QStringLiteral("jiraCloudId")).toString(), kTenantCloudId);
        } else {
            QCOMPARE(m_platform->settings().cloudId(), QStringLiteral("previous"));
        }
        if (!reachesNetwork)
            QVERIFY(m_service->requests().isEmpty());
        // The other side's line is left alone.
        QVERIFY(result(side == Side::jira ? Side::confluence : Side::jira)->isHidden());
    }

    void aTabDestroyedDuringATestIsNotTouched()
    {
        m_service->script(
            QStringLiteral("/_edge/tenant_info"),
            AtlassianService::Response::json(200, QJsonObject{{QStringLiteral("cloudId"), kTenantCloudId}}));
        AtlassianService::Response slow = AtlassianService::Response::json(200, QJsonObject{});
        slow.delayMs = 300;
        m_service->script(QStringLiteral("*/issue/ORVALIN-0*"), slow);
        tokenField(Side::jira)->setText(kJiraToken);
        m_service->setCredentials(kEmail, kJiraToken);
        testButton(Side::jira)->click();
        QTRY_COMPARE_WITH_TIMEOUT(result(Side::jira)->message(), QStringLiteral("Testing\u2026"), 20000);
        m_tab.reset();
        // The probe's answer arrives after the tab is gone; it must neither crash nor store anything.
        QTRY_VERIFY_WITH_TIMEOUT(!m_service->requestsTo(QStringLiteral("*/issue/ORVALIN-0*")).isEmpty(), 20000);
        QTest::qWait(600);
        QCOMPARE(m_platform->settings().cloudId(), QString());
        makeTab();
    }

private:
    RecordingPreferencesHost m_delegate;
    MemorySecretStore* m_secrets = nullptr;
    FakeUrlOpener* m_urls = nullptr;
    std::unique_ptr<ConnectionTab> m_tab;
};

QTEST_MAIN(ConnectionTabTest)
#include "tst_connectiontab.moc"
