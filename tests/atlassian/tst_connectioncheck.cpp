// SPDX-License-Identifier: GPL-3.0-or-later
// Save Token and Test Connection without any window: the keyring queue over an in-memory keyring, the local
// Atlassian service, and every line the user can be shown, in order.

#include "atlassian/ConnectionCheck.h"
#include "core/AppInfo.h"
#include "core/Settings.h"
#include "platform/fake/MemorySecretStore.h"
#include "tests/support/AtlassianTestFixture.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <memory>

using ConnectionCheck::Product;
using Report = ConnectionCheck::Report;
using Step = ConnectionCheck::Report::Step;

namespace {
const QString kEmail = QStringLiteral("dev@example.com");
const QString kToken = QStringLiteral("secret-TOKEN-1");
const QString kStoredToken = QStringLiteral("stored-TOKEN-0");
const QString kTenantCloudId = QStringLiteral("11111111-2222-3333-4444-555555555555");
const QString kPreviousCloudId = QStringLiteral("previous");

// How the keyring behaves during the test.
enum class Keyring { works, refusesWrites, locked };
} // namespace

Q_DECLARE_METATYPE(Product)
Q_DECLARE_METATYPE(Keyring)

class TestConnectionCheck final : public QObject, private AtlassianTestFixture {
    Q_OBJECT

private:
    QString account(Product product) const
    {
        return product == Product::jira ? AppInfo::keychainAccount : AppInfo::keychainAccountConfluence;
    }
    QByteArray stored(Product product) const
    {
        return m_platform->secrets->items().value({AppInfo::keychainService, account(product)});
    }

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        startService();
        m_service->setTenantCloudId(kTenantCloudId);
        m_platform->settings().setBaseURL(m_service->baseURL());
        m_platform->settings().setEmail(kEmail);
        m_platform->settings().setCloudId(kPreviousCloudId);
    }

    void cleanup()
    {
        // Nothing of a test may put a token into the activity log.
        for (const QString& line : logMessages()) {
            for (const QString& token : {kToken, kStoredToken})
                QVERIFY2(!line.contains(token), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("Basic ")), qPrintable(line));
        }
        m_platform.reset();
        m_service.reset();
    }

    void testConnection_data()
    {
        QTest::addColumn<Product>("product");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("typedToken");
        QTest::addColumn<Keyring>("keyring");
        // The token the site accepts; the probe answers 401 to any other.
        QTest::addColumn<QString>("acceptedToken");
        QTest::addColumn<int>("tenantStatus"); // 0 = the service's own answer
        QTest::addColumn<int>("probeStatus");  // 0 = the service's own answer
        QTest::addColumn<QList<Report>>("reports");
        QTest::addColumn<bool>("storesCloudId");

        const QString padded = QStringLiteral("  ") + kToken + QStringLiteral(" \n");
        for (Product product : {Product::jira, Product::confluence}) {
            const bool jira = product == Product::jira;
            const QByteArray prefix = jira ? "jira: " : "confluence: ";
            const Report saved{Step::save,
                               jira ? QStringLiteral("Token saved to keyring.")
                                    : QStringLiteral("Confluence token saved to keyring."),
                               false};
            const Report cleared{Step::save,
                                 jira ? QStringLiteral("Token cleared.") : QStringLiteral("Confluence token cleared."),
                                 false};
            const Report notSaved{Step::save,
                                  jira ? QStringLiteral("Failed to save token to keyring.")
                                       : QStringLiteral("Failed to save Confluence token to keyring."),
                                  true};
            const Report testing{Step::testing, QStringLiteral("Testing\u2026"), false};
            const Report connected{Step::result,
                                   // The line names the site and the gateway the token went to.
                                   jira ? QStringLiteral("Connected to 127.0.0.1. The token was sent to {gateway}.")
                                        : QStringLiteral("Connected to Confluence on 127.0.0.1. The token was sent to "
                                                         "{gateway}."),
                                   false};
            const Report rejected{
                Step::result,
                jira ? QStringLiteral("Token rejected (HTTP 401). Check the email + token combination.")
                     : QStringLiteral("Confluence token rejected (HTTP 401). Check the email + token combination."),
                true};
            const auto result = [](const QString& message) { return Report{Step::result, message, true}; };

            QTest::newRow(prefix + "connected, the typed token trimmed")
                << product << kEmail << padded << Keyring::works << kToken << 0 << 0
                << QList<Report>{saved, testing, connected} << true;
            QTest::newRow(prefix + "no e-mail")
                << product << QString() << kToken << Keyring::works << kToken << 0 << 0
                << QList<Report>{saved, result(QStringLiteral("Set your Atlassian email first."))} << false;
            QTest::newRow(prefix + "blank token clears and stops")
                << product << kEmail << QStringLiteral("  ") << Keyring::works << kToken << 0 << 0
                << QList<Report>{cleared, result(jira ? QStringLiteral("Set your API token first.")
                                                      : QStringLiteral("Set your Confluence API token first."))}
                << false;
            QTest::newRow(prefix + "keyring locked")
                << product << kEmail << kToken << Keyring::locked << kToken << 0 << 0
                << QList<Report>{notSaved,
                                 result(jira ? QStringLiteral("Couldn't read the Jira API token from the keyring. "
                                                              "Unlock the keyring and try again.")
                                             : QStringLiteral("Couldn't read the Confluence API token from the "
                                                              "keyring. Unlock the keyring and try again."))}
                << false;
            // A refused save has removed the old token first: no stale token is tested in its place.
            QTest::newRow(prefix + "keyring refuses the save")
                << product << kEmail << kToken << Keyring::refusesWrites << kStoredToken << 0 << 0
                << QList<Report>{notSaved, result(jira ? QStringLiteral("Set your API token first.")
                                                       : QStringLiteral("Set your Confluence API token first."))}
                << false;
            QTest::newRow(prefix + "token the site does not accept")
                << product << kEmail << kToken << Keyring::works << kStoredToken << 0 << 0
                << QList<Report>{saved, testing, rejected} << false;
            QTest::newRow(prefix + "probe rejected") << product << kEmail << kToken << Keyring::works << kToken << 0
                                                     << 401 << QList<Report>{saved, testing, rejected} << false;
            QTest::newRow(prefix + "discovery fails")
                << product << kEmail << kToken << Keyring::works << kToken << 500 << 0
                << QList<Report>{saved, testing,
                                 result(QStringLiteral("Couldn't read cloud ID from 127.0.0.1 (HTTP 500)"))}
                << false;
        }
        QTest::newRow("jira: token without the scope")
            << Product::jira << kEmail << kToken << Keyring::works << kToken << 0 << 403
            << QList<Report>{{Step::save, QStringLiteral("Token saved to keyring."), false},
                             {Step::testing, QStringLiteral("Testing\u2026"), false},
                             {Step::result,
                              QStringLiteral(
                                  "Token lacks read:jira-work for reading issues (HTTP 403). Re-mint with that scope."),
                              true}}
            << false;
    }

    void testConnection()
    {
        QFETCH(Product, product);
        QFETCH(QString, email);
        QFETCH(QString, typedToken);
        QFETCH(Keyring, keyring);
        QFETCH(QString, acceptedToken);
        QFETCH(int, tenantStatus);
        QFETCH(int, probeStatus);
        QFETCH(QList<Report>, reports);
        QFETCH(bool, storesCloudId);

        Settings& settings = m_platform->settings();
        settings.setEmail(email);
        const QDateTime earlier = QDateTime::currentDateTimeUtc().addDays(-30);
        settings.setTokenSavedAt(earlier);
        m_platform->secrets->seed(AppInfo::keychainService, account(product), kStoredToken.toUtf8());
        m_platform->secrets->setFailing(keyring == Keyring::locked);
        m_platform->secrets->setFailingWrites(keyring == Keyring::refusesWrites);
        m_service->setCredentials(kEmail, acceptedToken);
        if (tenantStatus != 0)
            m_service->script(QStringLiteral("/_edge/tenant_info"),
                              AtlassianService::Response{tenantStatus, {}, {}, 0});
        if (probeStatus != 0) {
            m_service->script(QStringLiteral("*/issue/ORVALIN-0*"), AtlassianService::Response{probeStatus, {}, {}, 0});
            m_service->script(QStringLiteral("*/wiki/api/v2/pages*"),
                              AtlassianService::Response{probeStatus, {}, {}, 0});
        }

        QObject window;
        QList<Report> seen;
        ConnectionCheck::test(settings, m_platform->keyring(), m_platform->http(), product, typedToken, &window,
                              [&seen](const Report& report) { seen.append(report); });
        // Everything answers on later turns of the event loop: the keyring queue, then the network.
        QVERIFY(seen.isEmpty());
        const QString gateway = QUrl(m_service->gatewayURL()).authority();
        for (Report& report : reports)
            report.message.replace(QStringLiteral("{gateway}"), gateway);
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), reports.size(), 20000);
        QCOMPARE(seen, reports);

        const bool saves = keyring == Keyring::works;
        const bool blank = typedToken.trimmed().isEmpty();
        m_platform->secrets->setFailing(false);
        if (keyring == Keyring::locked)
            QCOMPARE(stored(product), kStoredToken.toUtf8());
        else
            QCOMPARE(stored(product), saves ? typedToken.trimmed().toUtf8() : QByteArray());
        // Only the Jira token has a date: a save sets it, a clear removes it, a refused save keeps it.
        if (product == Product::confluence || !saves)
            QCOMPARE(settings.tokenSavedAt(), std::optional<QDateTime>(earlier));
        else if (blank)
            QCOMPARE(settings.tokenSavedAt(), std::nullopt);
        else
            QVERIFY(qAbs(settings.tokenSavedAt()->secsTo(QDateTime::currentDateTimeUtc())) < 60);
        // A failed test leaves the stored cloud ID as it was.
        QCOMPARE(settings.cloudId(), storesCloudId ? kTenantCloudId : kPreviousCloudId);
        QCOMPARE(m_platform->defaults->value(QStringLiteral("jiraCloudId")).toString(),
                 storesCloudId ? kTenantCloudId : kPreviousCloudId);
        if (!reports.contains(Report{Step::testing, QStringLiteral("Testing\u2026"), false}))
            QVERIFY(m_service->requests().isEmpty());
    }

    void saveAlone_data()
    {
        QTest::addColumn<Product>("product");
        QTest::addColumn<QString>("typedToken");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("isError");
        QTest::newRow("jira") << Product::jira << QStringLiteral(" abc ") << QStringLiteral("Token saved to keyring.")
                              << false;
        QTest::newRow("confluence") << Product::confluence << QStringLiteral("abc")
                                    << QStringLiteral("Confluence token saved to keyring.") << false;
    }

    // Save Token is the first step alone: one line, and the site is never asked.
    void saveAlone()
    {
        QFETCH(Product, product);
        QFETCH(QString, typedToken);
        QFETCH(QString, message);
        QFETCH(bool, isError);

        QObject window;
        QList<Report> seen;
        ConnectionCheck::saveToken(m_platform->settings(), m_platform->keyring(), product, typedToken, &window,
                                   [&seen](const Report& report) { seen.append(report); });
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen, (QList<Report>{{Step::save, message, isError}}));
        QCOMPARE(stored(product), typedToken.trimmed().toUtf8());
        QTest::qWait(50);
        QCOMPARE(seen.size(), 1);
        QVERIFY(m_service->requests().isEmpty());
    }

    // The window that asked is closed while the site is still answering: nothing is reported or stored later.
    void aContextGoneMidwayIsLeftAlone()
    {
        AtlassianService::Response slow = AtlassianService::Response::json(200, QJsonObject{});
        slow.delayMs = 300;
        m_service->script(QStringLiteral("*/issue/ORVALIN-0*"), slow);
        m_service->setCredentials(kEmail, kToken);
        auto window = std::make_unique<QObject>();
        QList<Report> seen;
        ConnectionCheck::test(m_platform->settings(), m_platform->keyring(), m_platform->http(), Product::jira, kToken,
                              window.get(), [&seen](const Report& report) { seen.append(report); });
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 20000);
        QCOMPARE(seen.last().step, Step::testing);
        window.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!m_service->requestsTo(QStringLiteral("*/issue/ORVALIN-0*")).isEmpty(), 20000);
        QTest::qWait(600);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(m_platform->settings().cloudId(), kPreviousCloudId);
    }
};

QTEST_MAIN(TestConnectionCheck)
#include "tst_connectioncheck.moc"
