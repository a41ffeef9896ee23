// SPDX-License-Identifier: GPL-3.0-or-later
//
// Fetching on copy in the built orvalin binary, in the test desktop against the local Atlassian service: a link
// copied with xclip is fetched at the copy, and the hotkey pressed a second later pastes it with no request of
// its own; a copy that names no configured site is not fetched at all.
#include "tests/support/AtlassianService.h"
#include "tests/support/EndToEnd.h"

#include <QApplication>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {
const QString kEmail = QStringLiteral("dev@example.org");
const QString kToken = QStringLiteral("e2e-jira-token");
const QString kCloudId = QStringLiteral("0f0e2e00-cafe-4a11-b0b0-e2e0e2e0e2e0");

} // namespace

class TestEndToEndCopy final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pressAfterTheCopyMakesNoRequest();
    void copyWithoutASiteLinkIsNotFetched_data();
    void copyWithoutASiteLinkIsNotFetched();

private:
    int requestsFor(const QString& key) const
    {
        return int(m_service->requestsTo(QStringLiteral("/ex/jira/*/rest/api/3/issue/") + key).size());
    }

    QTemporaryDir m_home;
    std::unique_ptr<AtlassianService> m_service;
    QProcess m_orvalin;
    std::unique_ptr<QTextEdit> m_editor;
};

void TestEndToEndCopy::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_service = std::make_unique<AtlassianService>();
    m_service->setTenantCloudId(kCloudId);
    m_service->setCredentials(kEmail, kToken);
    // Each issue read is answered after 300 ms, as from a desk far from the data centre.
    AtlassianService::Response slow = AtlassianService::Response::json(
        200, QJsonObject{{QStringLiteral("fields"),
                          QJsonObject{{QStringLiteral("summary"), QStringLiteral("Fix login crash")},
                                      {QStringLiteral("issuetype"),
                                       QJsonObject{{QStringLiteral("name"), QStringLiteral("Bug")}}}}}});
    slow.delayMs = 300;
    m_service->script(QStringLiteral("/ex/jira/*/rest/api/3/issue/*"), slow);

    QCOMPARE(EndToEnd::writeSettings(m_home.path(), kEmail, kCloudId, m_service->gatewayURL()), QSettings::NoError);
    QVERIFY(EndToEnd::storeToken(kToken));
    QVERIFY(EndToEnd::makeRuntimeDirectory(m_home.path()));
    m_orvalin.setProcessEnvironment(EndToEnd::x11Environment(m_home.path()));
    m_orvalin.start(QStringLiteral(ORVALIN_BINARY), {});
    QVERIFY(m_orvalin.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(EndToEnd::trayIconShown(), 20000);

    m_editor = std::make_unique<QTextEdit>();
    m_editor->setWindowTitle(QStringLiteral("Orvalin fetch-on-copy target"));
    m_editor->resize(480, 200);
    m_editor->move(80, 120);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
}

void TestEndToEndCopy::cleanupTestCase()
{
    if (m_orvalin.state() != QProcess::NotRunning) {
        m_orvalin.terminate();
        QVERIFY(m_orvalin.waitForFinished(10000));
        QCOMPARE(m_orvalin.exitCode(), 0);
    }
    const QString errors = QString::fromUtf8(m_orvalin.readAllStandardError());
    QVERIFY2(errors.trimmed().isEmpty(), qPrintable(QStringLiteral("orvalin wrote to stderr:\n") + errors));
    EndToEnd::forgetToken();
}

void TestEndToEndCopy::init()
{
    m_editor->clear();
    m_editor->activateWindow();
    m_editor->raise();
    m_editor->setFocus();
    QTRY_VERIFY(m_editor->isActiveWindow() && m_editor->hasFocus());
    m_service->clearRequests();
}

void TestEndToEndCopy::pressAfterTheCopyMakesNoRequest()
{
    EndToEnd::copyWithXclip(EndToEnd::kSiteURL + QStringLiteral("/browse/ABC-200"));
    // The request goes out at the copy...
    QTRY_COMPARE_WITH_TIMEOUT(requestsFor(QStringLiteral("ABC-200")), 1, 10000);
    QTest::qWait(1000);

    // ...and the press a second later pastes with none of its own: when the text is in the window, the service
    // has still seen only that one request, so nothing made at the press was waited for.
    EndToEnd::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+v")});
    QTRY_COMPARE_WITH_TIMEOUT(m_editor->toPlainText(), QStringLiteral("ABC-200 - BUG - Fix login crash"), 15000);
    QCOMPARE(requestsFor(QStringLiteral("ABC-200")), 1);
    QTest::qWait(500);
    QCOMPARE(requestsFor(QStringLiteral("ABC-200")), 1);
}

void TestEndToEndCopy::copyWithoutASiteLinkIsNotFetched_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no link") << QStringLiteral("see you at ABC-201 standup");
    QTest::newRow("another site's link") << QStringLiteral("https://other.atlassian.net/browse/ABC-201");
}

void TestEndToEndCopy::copyWithoutASiteLinkIsNotFetched()
{
    QFETCH(QString, text);
    EndToEnd::copyWithXclip(text);
    QTest::qWait(1500);
    QVERIFY(m_service->requests().isEmpty());
}

QTEST_MAIN(TestEndToEndCopy)
#include "tst_e2e_copy.moc"
