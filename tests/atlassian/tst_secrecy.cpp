// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ClientContext.h"
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "core/LogStore.h"
#include "core/Settings.h"
#include "platform/fake/MemorySecretStore.h"
#include "platform/linux/IniDefaultsStore.h"
#include "platform/linux/QtHttpClient.h"
#include "tests/support/AtlassianService.h"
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
        LogStore logStore;
        auto store = std::make_unique<IniDefaultsStore>();
        QVERIFY(store->fileName().startsWith(m_config.path()));
        store->setValue(QStringLiteral("apiGatewayURL"), service.gatewayURL());
        store->setValue(QStringLiteral("jiraBaseURL"), service.baseURL());
        store->setValue(QStringLiteral("jiraEmail"), kEmail);
        Settings settings(*store);
        MemorySecretStore secretStore;
        KeyringQueue keyring(secretStore);
        QtHttpClient http;

        int saved = 0;
        keyring.saveToken(kJiraToken, AppInfo::keychainAccount, this, [&saved](bool ok) { saved += ok; });
        keyring.saveToken(kConfluenceToken, AppInfo::keychainAccountConfluence, this,
                          [&saved](bool ok) { saved += ok; });
        std::optional<KeyringQueue::TokenRead> read;
        keyring.loadToken(AppInfo::keychainAccount, this, [&read](const KeyringQueue::TokenRead& r) { read = r; });
        QTRY_VERIFY(read.has_value());
        QCOMPARE(saved, 2);
        QCOMPARE(read->token, kJiraToken);
        // Captured on the main thread, as the pipeline does; a discovered cloud ID is stored the same way.
        const auto clientContext = [&](const QString& site, const QString& email, const QString& token,
                                       const std::optional<QString>& cloudId = std::nullopt) {
            ClientContext context = ClientContext::capture(settings, http, token);
            context.site = site.isEmpty() ? context.site : site;
            context.email = email;
            if (cloudId)
                context.cloudId = *cloudId;
            return context;
        };
        const auto store_ = [&settings](const std::optional<QString>& discovered) {
            if (discovered)
                settings.setCloudId(*discovered);
        };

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
            const ClientContext context = clientContext(site, kEmail, kJiraToken);
            const auto result = awaitCompletion<JiraClient::FetchResult>([&](auto done) {
                                    JiraClient::fetchSummary(context, key, comment, done);
                                }).first;
            note(result.error);
            store_(result.discoveredCloudId);
        };
        const auto page = [&](const QString& id, bool blog) {
            const ClientContext context = clientContext(site, kEmail, kConfluenceToken);
            const auto result = awaitCompletion<ConfluenceClient::ConfluenceFetchResult>([&](auto done) {
                                    ConfluenceClient::fetchPage(context, id, blog, done);
                                }).first;
            note(result.error);
            store_(result.discoveredCloudId);
        };

        {
            const ClientContext context = clientContext(site, {}, kJiraToken);
            note(runOffMainThread([&] { return JiraClient::discoverResource(context); }).error);
        }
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
        const ClientContext jiraProbe = clientContext({}, kEmail, kJiraToken, service.cloudId());
        const ClientContext confluenceProbe = clientContext({}, kEmail, kConfluenceToken, service.cloudId());
        note(runOffMainThread([&] { return JiraClient::probeToken(jiraProbe); }).error);
        note(runOffMainThread([&] { return ConfluenceClient::probeToken(confluenceProbe); }).error);
        for (int status : {403, 500}) {
            service.script(u"*"_qs, Response::json(status, QJsonObject{}));
            note(runOffMainThread([&] { return JiraClient::probeToken(jiraProbe); }).error);
            note(runOffMainThread([&] { return ConfluenceClient::probeToken(confluenceProbe); }).error);
            jira(u"ABC-7"_qs, std::nullopt);
            page(u"5"_qs, true);
        }
        Response drop;
        drop.dropConnection = true;
        service.script(u"*"_qs, drop);
        jira(u"ABC-7"_qs, std::nullopt);
        page(u"5"_qs, false);
        settings.setCloudId(QString());
        jira(u"ABC-7"_qs, std::nullopt); // discovery fails
        QTest::qWait(50);

        const QStringList secrets{kJiraToken,
                                  kConfluenceToken,
                                  JiraClient::basicAuthHeader(kEmail, kJiraToken),
                                  JiraClient::basicAuthHeader(kEmail, kConfluenceToken),
                                  JiraClient::basicAuthHeader(kEmail, kJiraToken).mid(6),
                                  JiraClient::basicAuthHeader(kEmail, kConfluenceToken).mid(6)};

        const QString log = logStore.formattedAll();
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
