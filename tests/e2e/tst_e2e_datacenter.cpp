// SPDX-License-Identifier: GPL-3.0-or-later
//
// Data Center and Cloud sites in one run of the real orvalin binary in the test desktop.
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "core/SiteKind.h"
#include "platform/linux/KeychainSecretStore.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/EndToEnd.h"
#include "tests/support/KeyringCalls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <csignal>
#include <memory>

namespace {
const QString kEmail = QStringLiteral("dev@example.org");
const QString kToken = QStringLiteral("e2e-jira-token");
const QString kCloudId = QStringLiteral("0f0e2e00-cafe-4a11-b0b0-e2e0e2e0e2e0");
const QString kLink = QStringLiteral("https://acme.atlassian.net/browse/ABC-123");
const QString kPat = QStringLiteral("e2e-data-center-pat");

QString artifactsDir()
{
    const QString dir = qEnvironmentVariable("ORVALIN_ARTIFACTS", QStringLiteral(ORVALIN_ARTIFACTS_DIR));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

// A Data Center site beside the Cloud one: its Jira link and its "/display/" Confluence link are pasted as
// titled links, from the site itself under its context path with its personal access token, in the same
// run as a Cloud link.
class TestEndToEndDataCenter final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pastesEachKindOfSite_data();
    void pastesEachKindOfSite();

private:
    QString site() const { return m_service->dataCenterURL(); }

    QTemporaryDir m_home;
    std::unique_ptr<AtlassianService> m_service;
    QProcess m_orvalin;
    std::unique_ptr<QTextEdit> m_editor;
};

void TestEndToEndDataCenter::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(ORVALIN_BINARY)), ORVALIN_BINARY);

    m_service = std::make_unique<AtlassianService>();
    m_service->setTenantCloudId(kCloudId);
    m_service->setCredentials(kEmail, kToken);
    m_service->setIssue(QStringLiteral("ABC-123"), QStringLiteral("Fix login crash"), QStringLiteral("Bug"),
                        QStringLiteral("Open"));
    m_service->setDataCenter(QStringLiteral("/tools"), kPat);
    m_service->setIssue(QStringLiteral("OPS-7"), QStringLiteral("Rotate the certificates"), QStringLiteral("Task"),
                        QStringLiteral("Done"));
    m_service->setDataCenterContent(QStringLiteral("65601"), QStringLiteral("ENG"), QStringLiteral("Release Notes"));

    QCOMPARE(EndToEnd::writeSettings(m_home.path(), kEmail, kCloudId, m_service->gatewayURL(),
                                     {{QStringLiteral("otherSiteURLs"), site()},
                                      {QStringLiteral("siteKinds"), QString(QStringLiteral("{\"") + site() +
                                                                            QStringLiteral("\":\"dataCenter\"}"))}}),
             QSettings::NoError);
    {
        KeychainSecretStore store;
        KeyringQueue keyring(store);
        QVERIFY(KeyringCalls::save(keyring, kToken, AppInfo::keychainAccount));
        for (const QString& product : {QStringLiteral("jira"), QStringLiteral("confluence")}) {
            QObject context;
            std::optional<bool> saved;
            keyring.saveToken(
                kPat, SiteKinds::dataCenterTokenAccount(product), &context, [&saved](bool ok) { saved = ok; }, site());
            QVERIFY(QTest::qWaitFor([&saved] { return saved.has_value(); }, 60000) && *saved);
        }
    }

    QVERIFY(EndToEnd::makeRuntimeDirectory(m_home.path()));
    m_orvalin.setProcessEnvironment(EndToEnd::x11Environment(m_home.path()));
    m_orvalin.start(QStringLiteral(ORVALIN_BINARY), {});
    QVERIFY(m_orvalin.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(EndToEnd::trayIconShown(), 20000);

    m_editor = std::make_unique<QTextEdit>();
    m_editor->setWindowTitle(QStringLiteral("Orvalin Data Center target"));
    m_editor->resize(480, 200);
    m_editor->move(80, 120);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
}

void TestEndToEndDataCenter::cleanupTestCase()
{
    if (m_orvalin.state() != QProcess::NotRunning) {
        m_orvalin.terminate();
        QVERIFY(m_orvalin.waitForFinished(10000));
        QCOMPARE(m_orvalin.exitCode(), 0);
    }
    const QString errors = QString::fromUtf8(m_orvalin.readAllStandardError());
    QVERIFY2(errors.trimmed().isEmpty(), qPrintable(QStringLiteral("orvalin wrote to stderr:\n") + errors));
    KeychainSecretStore store;
    KeyringQueue keyring(store);
    KeyringCalls::remove(keyring, AppInfo::keychainAccount);
    for (const QString& product : {QStringLiteral("jira"), QStringLiteral("confluence")}) {
        QObject context;
        bool done = false;
        keyring.deleteToken(
            SiteKinds::dataCenterTokenAccount(product), &context, [&done] { done = true; }, site());
        QVERIFY(QTest::qWaitFor([&done] { return done; }, 60000));
    }
}

void TestEndToEndDataCenter::init()
{
    m_editor->clear();
    m_editor->activateWindow();
    m_editor->raise();
    m_editor->setFocus();
    QTRY_VERIFY(m_editor->isActiveWindow() && m_editor->hasFocus());
    m_service->clearRequests();
}

void TestEndToEndDataCenter::pastesEachKindOfSite_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("href");
    QTest::newRow("Data Center Jira") << QStringLiteral("/tools/browse/OPS-7")
                                      << QStringLiteral("/tools/rest/api/2/issue/OPS-7")
                                      << QStringLiteral("OPS-7 - TASK - Rotate the certificates")
                                      << QStringLiteral("/tools/browse/OPS-7");
    QTest::newRow("Data Center Confluence by title")
        << QStringLiteral("/tools/display/ENG/Release+Notes") << QStringLiteral("/tools/rest/api/content")
        << QStringLiteral("Release Notes \u2014 ENG") << QStringLiteral("/tools/display/ENG/Release+Notes");
    QTest::newRow("Cloud Jira") << QString() << QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-123")
                                << QStringLiteral("ABC-123 - BUG - Fix login crash") << QString();
}

void TestEndToEndDataCenter::pastesEachKindOfSite()
{
    QFETCH(QString, path);
    QFETCH(QString, asked);
    QFETCH(QString, text);
    QFETCH(QString, href);
    const QString origin = m_service->baseURL();
    const QString link = path.isEmpty() ? kLink : origin + path;
    EndToEnd::copyWithXclip(link);
    QTRY_COMPARE(EndToEnd::clipboardText(), link);
    EndToEnd::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+v")});
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(asked).size(), 1, 15000);
    if (!path.isEmpty())
        QCOMPARE(m_service->requestsTo(asked).first().header("Authorization"), "Bearer " + kPat.toUtf8());
    QTRY_COMPARE_WITH_TIMEOUT(m_editor->toPlainText(), text, 15000);
    const QString expectedHref = href.isEmpty() ? kLink : origin + href;
    QVERIFY2(m_editor->toHtml().contains(QStringLiteral("href=\"") + expectedHref + u'"'),
             qPrintable(m_editor->toHtml()));
    QTRY_COMPARE_WITH_TIMEOUT(EndToEnd::clipboardText(), link, 10000);
    const QString shot = artifactsDir() + QStringLiteral("/e2e-datacenter-") +
                         QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')) +
                         QStringLiteral(".png");
    EndToEnd::run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
}

QTEST_MAIN(TestEndToEndDataCenter)
#include "tst_e2e_datacenter.moc"
