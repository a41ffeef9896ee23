// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "core/AppInfo.h"
#include "core/Keychain.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "platform/fake/MemorySecretStore.h"
#include "platform/linux/IniDefaultsStore.h"
#include "platform/Platform.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/OffMainThread.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using Response = AtlassianService::Response;

namespace {
const QString kEmail = QStringLiteral("ada@example.com");
const QString kJiraToken = QStringLiteral("ATATT3xJiraSecret9f1c");
const QString kConfluenceToken = QStringLiteral("ATATT3xWikiSecret4d2e");
} // namespace

// Every client path with real tokens, a real settings file and the activity log: afterwards neither token
// nor its Authorization value appears in any log line, any message or any file under the config directory.
class TestSecrecy final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void tokensStayOutOfLogsMessagesAndFiles()
    {
        AtlassianService service;
        service.setCredentials(kEmail, kJiraToken);
        auto* store = new IniDefaultsStore;
        QVERIFY(store->fileName().startsWith(m_config.path()));
        store->setValue(QStringLiteral("apiGatewayURL"), service.gatewayURL());
        store->setValue(QStringLiteral("jiraBaseURL"), service.baseURL());
        store->setValue(QStringLiteral("jiraEmail"), kEmail);
        Platform::install<DefaultsStore>(std::unique_ptr<DefaultsStore>(store));
        Platform::installFake<SecretStore, MemorySecretStore>();
        Settings::resetForTesting();
        clearLogNow();

        QVERIFY(Keychain::saveToken(kJiraToken, AppInfo::keychainAccount));
        QVERIFY(Keychain::saveToken(kConfluenceToken, AppInfo::keychainAccountConfluence));
        QCOMPARE(Keychain::loadToken(AppInfo::keychainAccount), kJiraToken);

        QStringList messages;
        const auto note = [&messages](const std::optional<QString>& text) {
            if (text)
                messages.append(*text);
        };
        const QString site = service.baseURL();
        service.setIssue(u"ABC-7"_qs, u"Summary"_qs, u"Bug"_qs, u"Open"_qs);
        service.setComment(u"ABC-7"_qs, u"100"_qs, QJsonObject{{u"type"_qs, u"text"_qs}, {u"text"_qs, u"A comment"_qs}},
                           u"Ada Lovelace"_qs);
        service.setPage(u"5"_qs, u"Page"_qs);
        service.setBlogPost(u"6"_qs, u"Blog"_qs);

        const auto jira = [&](const QString& key, const std::optional<QString>& comment) {
            note(awaitCompletion<JiraClient::FetchResult>([&](auto done) {
                     JiraClient::fetchSummary(key, comment, site, kEmail, kJiraToken, done);
                 }).first.error);
        };
        const auto page = [&](const QString& id, bool blog) {
            note(awaitCompletion<ConfluenceClient::ConfluenceFetchResult>([&](auto done) {
                     ConfluenceClient::fetchPage(id, blog, site, kEmail, kConfluenceToken, done);
                 }).first.error);
        };

        note(runOffMainThread([&] { return JiraClient::discoverResource(site, kJiraToken); }).error);
        jira(u"ABC-7"_qs, u"100"_qs); // discovers, then issue and comment
        {
            // The discovered cloud ID reached the settings file.
            QFile settingsFile(store->fileName());
            QVERIFY(settingsFile.open(QIODevice::ReadOnly));
            QVERIFY(settingsFile.readAll().contains(service.cloudId().toUtf8()));
        }
        jira(u"ABC-7"_qs, u"404"_qs); // comment missing
        jira(u"NOPE-1"_qs, std::nullopt);
        page(u"5"_qs, false); // wrong token for the service: 401
        service.setCredentials(kEmail, kConfluenceToken);
        page(u"5"_qs, false);
        page(u"6"_qs, true);
        page(u"7"_qs, false);
        note(runOffMainThread([&] { return JiraClient::probeToken(service.cloudId(), kEmail, kJiraToken); }).error);
        note(runOffMainThread([&] {
                 return ConfluenceClient::probeToken(service.cloudId(), kEmail, kConfluenceToken);
             }).error);
        for (int status : {403, 500}) {
            service.script(u"*"_qs, Response::json(status, QJsonObject{}));
            note(runOffMainThread([&] { return JiraClient::probeToken(service.cloudId(), kEmail, kJiraToken); }).error);
            note(runOffMainThread([&] {
                     return ConfluenceClient::probeToken(service.cloudId(), kEmail, kConfluenceToken);
                 }).error);
            jira(u"ABC-7"_qs, std::nullopt);
            page(u"5"_qs, true);
        }
        Response drop;
        drop.dropConnection = true;
        service.script(u"*"_qs, drop);
        jira(u"ABC-7"_qs, std::nullopt);
        page(u"5"_qs, false);
        Settings::shared().setCloudId(QString());
        jira(u"ABC-7"_qs, std::nullopt); // discovery fails
        QTest::qWait(50);

        const QStringList secrets{kJiraToken,
                                  kConfluenceToken,
                                  JiraClient::basicAuthHeader(kEmail, kJiraToken),
                                  JiraClient::basicAuthHeader(kEmail, kConfluenceToken),
                                  JiraClient::basicAuthHeader(kEmail, kJiraToken).mid(6),
                                  JiraClient::basicAuthHeader(kEmail, kConfluenceToken).mid(6)};

        const QString log = LogStore::shared().formattedAll();
        QVERIFY(log.contains(u"fetchCommentText: 9 chars, author=Ada"_qs));
        QVERIFY(messages.size() >= 10);
        QStringList files;
        QDirIterator it(m_config.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        QVERIFY(!files.isEmpty());
        for (const QString& secret : secrets) {
            QVERIFY2(!log.contains(secret), qPrintable(log));
            for (const QString& message : std::as_const(messages))
                QVERIFY2(!message.contains(secret), qPrintable(message));
            for (const QString& path : std::as_const(files)) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(path));
            }
        }
    }

private:
    QTemporaryDir m_config;
};

QTEST_GUILESS_MAIN(TestSecrecy)
#include "tst_secrecy.moc"
