// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "core/Settings.h"
#include "enrichment/AnswerCache.h"
#include "enrichment/Pipeline.h"
#include "enrichment/PipelineHost.h"
#include "platform/fake/FakeKeyInjector.h"
#include "platform/fake/FakeNotifier.h"
#include "platform/fake/MemorySecretStore.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/FakePlatform.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString site = QStringLiteral("https://acme.example.invalid");
const QString email = QStringLiteral("me@example.com");
const QString jiraToken = QStringLiteral("jira-secret");
const QString idBase = QStringLiteral("https://admin.example.com/accounts/");
constexpr std::chrono::milliseconds restoreWindow{60};

QString jiraLink(const QString& key)
{
    return site + QStringLiteral("/browse/") + key;
}

PasteboardItem textItem(const QString& text)
{
    return PasteboardItem{{{PasteboardType::string, text.toUtf8()}}};
}

AtlassianService::Response issueAnswer(const QString& summary, int delayMs)
{
    AtlassianService::Response answer = AtlassianService::Response::json(
        200, QJsonObject{{QStringLiteral("fields"),
                          QJsonObject{{QStringLiteral("summary"), summary},
                                      {QStringLiteral("issuetype"),
                                       QJsonObject{{QStringLiteral("name"), QStringLiteral("Bug")}}}}}});
    answer.delayMs = delayMs;
    return answer;
}

class HostDouble final : public PipelineHost {
public:
    bool isFetching() const override { return m_fetching; }
    void setFetching(bool fetching) override { m_fetching = fetching; }
    void openPreferences() override {}
    void showPasteAlert(PasteObstacle, const QString&) override {}

private:
    bool m_fetching = false;
};

} // namespace

// Fetching on copy through the pipeline as main() builds it, over the fakes and the local service: what is
// fetched when another program copies, what the press then takes, and what is never done on a copy.
class TestPrefetch final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void pressTakesTheAnswerFetchedOnCopy();
    void nothingFetchedForCopiesWithoutASiteLink_data();
    void nothingFetchedForCopiesWithoutASiteLink();
    void pressDuringTheFetchWaitsForIt();
    void pressRightAfterTheCopyFetchesOnce();
    void templateChangedAfterTheCopyApplies();
    void failedFetchOnCopyIsNotKept();
    void secondCopyCancelsTheFirst();
    void listFetchedSixAtATime();
    void switchOffFetchesNothingOnCopy();
    void lockedKeyringShowsNoPromptOnCopy();
    void rateLimitPausesFetchingOnCopy();
    void desktopThatCannotSeeCopies();
    void answersExpireAndAreCapped();

private:
    static QStringList lines(const QString& prefix);
    void copy(const QString& text) { m_platform->pasteboard->simulateExternalCopy({textItem(text)}); }
    void waitUntilIdle();
    int issueRequests(const QString& key) const
    {
        return int(m_service->requestsTo(QStringLiteral("*/issue/") + key).size());
    }

    std::unique_ptr<AtlassianService> m_service;
    std::unique_ptr<FakePlatform> m_platform;
    HostDouble m_host;
    std::unique_ptr<Pipeline> m_pipeline;
};

void TestPrefetch::init()
{
    if (!m_service)
        m_service = std::make_unique<AtlassianService>();
    m_service->clearScripts();
    m_service->clearRequests();
    m_service->setCredentials(email, jiraToken);
    m_platform = std::make_unique<FakePlatform>(QVariantMap{
        {QStringLiteral("jiraBaseURL"), site},
        {QStringLiteral("jiraEmail"), email},
        {QStringLiteral("jiraCloudId"), m_service->cloudId()},
        {QStringLiteral("apiGatewayURL"), m_service->gatewayURL()},
        {QStringLiteral("accountBaseURL"), idBase},
    });
    m_platform->secrets->seed(AppInfo::keychainService, AppInfo::keychainAccount, jiraToken.toUtf8());
    m_platform->pasteboard->setSeesCopies(true);
    m_pipeline = std::make_unique<Pipeline>(m_platform->services(), m_platform->settings(), m_platform->keyring(),
                                            m_host, restoreWindow);
}

void TestPrefetch::cleanup()
{
    waitUntilIdle();
    m_pipeline.reset();
    m_platform.reset();
}

QStringList TestPrefetch::lines(const QString& prefix)
{
    return logMessages().filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix)));
}

void TestPrefetch::waitUntilIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_host.isFetching() && (!m_pipeline || !m_pipeline->restorer().isDelivering()), 20000);
}

void TestPrefetch::pressTakesTheAnswerFetchedOnCopy()
{
    m_service->script(QStringLiteral("*/issue/ABC-12"), issueAnswer(QStringLiteral("Fix the frobnicator"), 300));
    copy(jiraLink(QStringLiteral("ABC-12")));
    QTRY_VERIFY(lines(QStringLiteral("copy: ")).contains(QStringLiteral("copy: answer for ABC-12 fetched on copy")));
    QCOMPARE(issueRequests(QStringLiteral("ABC-12")), 1);
    QCOMPARE(lines(QStringLiteral("copy: ")), (QStringList{QStringLiteral("copy: fetching ABC-12 on copy"),
                                                           QStringLiteral("copy: answer for ABC-12 fetched on copy")}));

    // The press pastes with no request of its own: the paste is there before the service could have answered
    // one made now, and the request log still holds only the one made at the copy.
    m_pipeline->run(true);
    QCOMPARE(m_host.isFetching(), false);
    QTRY_COMPARE(m_platform->keys->sent().size(), 1);
    QCOMPARE(issueRequests(QStringLiteral("ABC-12")), 1);
    QTRY_VERIFY(lines(QStringLiteral("enrich: ")).contains(QStringLiteral("enrich: original clipboard restored")));
    const QStringList enrich = lines(QStringLiteral("enrich: "));
    QCOMPARE(enrich.value(1), QStringLiteral("enrich: detected Jira key ABC-12"));
    QVERIFY2(QRegularExpression(QStringLiteral("^enrich: answer fetched on copy, \\d+\\.\\d s ago$"))
                 .match(enrich.value(2))
                 .hasMatch(),
             qPrintable(enrich.value(2)));
    QCOMPARE(enrich.value(3), QStringLiteral("enrich: clipboard updated for ABC-12 (format=richLink)"));
    QCOMPARE(issueRequests(QStringLiteral("ABC-12")), 1);
    // One clipboard read for the copy; the token read on copy asked no one.
    QCOMPARE(m_platform->pasteboard->copyReads(), 1);
    QCOMPARE(m_platform->secrets->calls().first(),
             QStringLiteral("quiet read ") + AppInfo::keychainService + u'/' + AppInfo::keychainAccount);
}

void TestPrefetch::nothingFetchedForCopiesWithoutASiteLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no link") << QStringLiteral("lunch at noon?");
    QTest::newRow("another site's link") << QStringLiteral("https://other.example.invalid/browse/ABC-12");
    QTest::newRow("a record id") << QStringLiteral("5f1a2b3c4d5e6f7a8b9c0d1e");
    QTest::newRow("an ID link") << idBase + QStringLiteral("5f1a2b3c4d5e6f7a8b9c0d1e");
    QTest::newRow("empty") << QString();
}

void TestPrefetch::nothingFetchedForCopiesWithoutASiteLink()
{
    QFETCH(QString, text);
    copy(text);
    QTRY_COMPARE(m_platform->pasteboard->copyReads(), 1);
    QTest::qWait(100);
    QVERIFY(m_service->requests().isEmpty());
    QVERIFY(m_platform->secrets->calls().isEmpty());
    QCOMPARE(lines(QStringLiteral("copy: ")), QStringList());
}

void TestPrefetch::pressDuringTheFetchWaitsForIt()
{
    m_service->script(QStringLiteral("*/issue/ABC-5"), issueAnswer(QStringLiteral("Slow one"), 700));
    copy(jiraLink(QStringLiteral("ABC-5")));
    QTRY_COMPARE(issueRequests(QStringLiteral("ABC-5")), 1);

    m_pipeline->run(true);
    QVERIFY(m_host.isFetching());
    QVERIFY(lines(QStringLiteral("enrich: ")).contains(QStringLiteral("enrich: waiting for the fetch begun on copy")));
    // A second press meanwhile is refused as for any fetch in flight.
    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(
        lines(QStringLiteral("enrich: ")).contains(QStringLiteral("enrich: original clipboard restored")), 10000);
    QVERIFY(lines(QStringLiteral("enrich: ")).contains(QStringLiteral("enrich: answer fetched on copy, just now")));
    QCOMPARE(m_platform->keys->sent().size(), 1);
    QCOMPARE(issueRequests(QStringLiteral("ABC-5")), 1);
}

void TestPrefetch::pressRightAfterTheCopyFetchesOnce()
{
    // The copy and the press in the same moment: the press reads the clipboard itself, and the copy that was
    // still being read is not fetched a second time.
    m_service->setIssue(QStringLiteral("ABC-9"), QStringLiteral("At once"), QStringLiteral("Task"));
    copy(jiraLink(QStringLiteral("ABC-9")));
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_platform->notifier->messages().size(), 1, 10000);
    QTest::qWait(200);
    QCOMPARE(issueRequests(QStringLiteral("ABC-9")), 1);
    QCOMPARE(lines(QStringLiteral("copy: ")), QStringList());
}

void TestPrefetch::templateChangedAfterTheCopyApplies()
{
    m_service->setIssue(QStringLiteral("ABC-8"), QStringLiteral("Kept as an answer"), QStringLiteral("Bug"));
    copy(jiraLink(QStringLiteral("ABC-8")));
    QTRY_VERIFY(lines(QStringLiteral("copy: ")).contains(QStringLiteral("copy: answer for ABC-8 fetched on copy")));
    Settings& settings = m_platform->settings();
    settings.setDisplayTemplate(QStringLiteral("{summary} ({key})"));
    settings.setPasteFormat(PasteFormat::plainText);

    m_pipeline->run(false);
    QTRY_COMPARE(m_platform->notifier->messages().size(), 1);
    QCOMPARE(m_platform->notifier->messages(), QStringList{QStringLiteral("Clipboard: Kept as an answer (ABC-8) (") +
                                                           jiraLink(QStringLiteral("ABC-8")) + u')'});
    QCOMPARE(issueRequests(QStringLiteral("ABC-8")), 1);
}

void TestPrefetch::failedFetchOnCopyIsNotKept()
{
    AtlassianService::Response failure;
    failure.status = 500;
    m_service->script(QStringLiteral("*/issue/ABC-7"), failure);
    copy(jiraLink(QStringLiteral("ABC-7")));
    QTRY_VERIFY(lines(QStringLiteral("copy: "))
                    .contains(QStringLiteral("copy: fetch on copy failed for ABC-7; the press fetches it again")));

    m_service->clearScripts();
    m_service->setIssue(QStringLiteral("ABC-7"), QStringLiteral("Second time lucky"), QStringLiteral("Task"));
    m_pipeline->run(true);
    QTRY_VERIFY_WITH_TIMEOUT(
        lines(QStringLiteral("enrich: ")).contains(QStringLiteral("enrich: original clipboard restored")), 10000);
    QCOMPARE(issueRequests(QStringLiteral("ABC-7")), 2);
    QCOMPARE(lines(QStringLiteral("enrich: answer fetched on copy")), QStringList());
}

void TestPrefetch::secondCopyCancelsTheFirst()
{
    m_service->script(QStringLiteral("*/issue/ABC-1"), issueAnswer(QStringLiteral("First"), 500));
    m_service->setIssue(QStringLiteral("ABC-2"), QStringLiteral("Second"), QStringLiteral("Task"));
    copy(jiraLink(QStringLiteral("ABC-1")));
    QTRY_COMPARE(issueRequests(QStringLiteral("ABC-1")), 1);
    copy(jiraLink(QStringLiteral("ABC-2")));
    QTRY_VERIFY(lines(QStringLiteral("copy: ")).contains(QStringLiteral("copy: answer for ABC-2 fetched on copy")));
    // The first answer, when it comes, is dropped.
    QTest::qWait(700);
    QVERIFY(!lines(QStringLiteral("copy: ")).contains(QStringLiteral("copy: answer for ABC-1 fetched on copy")));

    // Copied again where the copy is not seen: the press fetches it itself.
    m_platform->pasteboard->setSeesCopies(false);
    copy(jiraLink(QStringLiteral("ABC-1")));
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_platform->notifier->messages().size(), 1, 10000);
    QCOMPARE(issueRequests(QStringLiteral("ABC-1")), 2);
}

void TestPrefetch::listFetchedSixAtATime()
{
    QStringList links;
    for (int i = 1; i <= 8; ++i) {
        const QString key = QStringLiteral("LST-%1").arg(i);
        m_service->script(QStringLiteral("*/issue/") + key, issueAnswer(QStringLiteral("Item %1").arg(i), 1500));
        links.append(jiraLink(key));
    }
    copy(links.join(u'\n'));
    QTRY_COMPARE(m_service->requestsTo(QStringLiteral("*/issue/LST-*")).size(), 6);
    QTest::qWait(300);
    QCOMPARE(m_service->requestsTo(QStringLiteral("*/issue/LST-*")).size(), 6);
    QTRY_COMPARE_WITH_TIMEOUT(lines(QStringLiteral("copy: answer for LST-")).size(), 8, 10000);
    QCOMPARE(lines(QStringLiteral("copy: fetching")),
             QStringList{QStringLiteral("copy: fetching a list of 8 links on copy")});

    // The press renders every item from those answers.
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_platform->notifier->messages().size(), 1, 10000);
    QCOMPARE(m_service->requestsTo(QStringLiteral("*/issue/LST-*")).size(), 8);
    QVERIFY(lines(QStringLiteral("enrich: "))
                .contains(QStringLiteral("enrich: clipboard updated for a list of 8 links (format=richLink)")));

    // A list queued behind the first six is cancelled by the next copy: its last two are never asked for.
    m_service->clearRequests();
    QStringList others;
    for (int i = 1; i <= 8; ++i) {
        const QString key = QStringLiteral("OTH-%1").arg(i);
        m_service->script(QStringLiteral("*/issue/") + key, issueAnswer(QStringLiteral("Other %1").arg(i), 600));
        others.append(jiraLink(key));
    }
    copy(others.join(u'\n'));
    QTRY_COMPARE(m_service->requestsTo(QStringLiteral("*/issue/OTH-*")).size(), 6);
    copy(QStringLiteral("nothing to see"));
    QTest::qWait(1200);
    QCOMPARE(m_service->requestsTo(QStringLiteral("*/issue/OTH-*")).size(), 6);
    QCOMPARE(lines(QStringLiteral("copy: answer for OTH-")), QStringList());
}

void TestPrefetch::switchOffFetchesNothingOnCopy()
{
    m_platform->settings().setFetchOnCopy(false);
    m_service->setIssue(QStringLiteral("ABC-4"), QStringLiteral("Only at the press"), QStringLiteral("Task"));
    copy(jiraLink(QStringLiteral("ABC-4")));
    QTest::qWait(200);
    QCOMPARE(m_platform->pasteboard->copyReads(), 0);
    QVERIFY(m_service->requests().isEmpty());

    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_platform->notifier->messages().size(), 1, 10000);
    QCOMPARE(issueRequests(QStringLiteral("ABC-4")), 1);
}

void TestPrefetch::lockedKeyringShowsNoPromptOnCopy()
{
    m_platform->secrets->setFailing(true);
    m_service->setIssue(QStringLiteral("ABC-6"), QStringLiteral("After unlocking"), QStringLiteral("Task"));
    copy(jiraLink(QStringLiteral("ABC-6")));
    QTRY_VERIFY(
        lines(QStringLiteral("copy: "))
            .contains(QStringLiteral("copy: the keyring gave no Jira token without asking; the press reads it")));
    // Only the read that asks no one was made, and nothing went out.
    QCOMPARE(m_platform->secrets->calls(),
             QStringList{QStringLiteral("quiet read ") + AppInfo::keychainService + u'/' + AppInfo::keychainAccount});
    QVERIFY(m_service->requests().isEmpty());

    // The press reads the token as always (the user unlocked the keyring meanwhile).
    m_platform->secrets->setFailing(false);
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_platform->notifier->messages().size(), 1, 10000);
    QVERIFY(m_platform->secrets->calls().contains(QStringLiteral("read ") + AppInfo::keychainService + u'/' +
                                                  AppInfo::keychainAccount));
    QCOMPARE(issueRequests(QStringLiteral("ABC-6")), 1);
}

void TestPrefetch::rateLimitPausesFetchingOnCopy()
{
    AtlassianService::Response limited;
    limited.status = 429;
    limited.headers = {{QByteArrayLiteral("Retry-After"), QByteArrayLiteral("2")}};
    m_service->script(QStringLiteral("*/issue/ABC-1"), limited);
    m_service->setIssue(QStringLiteral("ABC-2"), QStringLiteral("Later"), QStringLiteral("Task"));
    copy(jiraLink(QStringLiteral("ABC-1")));
    QTRY_VERIFY(lines(QStringLiteral("copy: "))
                    .contains(QStringLiteral("copy: rate-limited (HTTP 429); no fetching on copy for 2 s")));

    copy(jiraLink(QStringLiteral("ABC-2")));
    QTRY_COMPARE(m_platform->pasteboard->copyReads(), 2);
    QTRY_VERIFY(!lines(QStringLiteral("copy: rate-limited; nothing fetched on copy for another")).isEmpty());
    QCOMPARE(issueRequests(QStringLiteral("ABC-2")), 0);

    // Once Retry-After has passed, copies are fetched again.
    QTest::qWait(2100);
    copy(jiraLink(QStringLiteral("ABC-2")));
    QTRY_VERIFY(lines(QStringLiteral("copy: ")).contains(QStringLiteral("copy: answer for ABC-2 fetched on copy")));
    QCOMPARE(issueRequests(QStringLiteral("ABC-2")), 1);
}

void TestPrefetch::desktopThatCannotSeeCopies()
{
    m_pipeline.reset();
    m_platform->pasteboard->setSeesCopies(false);
    clearLogNow();
    m_pipeline = std::make_unique<Pipeline>(m_platform->services(), m_platform->settings(), m_platform->keyring(),
                                            m_host, restoreWindow);
    QCOMPARE(lines(QStringLiteral("copy: ")),
             QStringList{QStringLiteral(
                 "copy: fetching on copy isn't available on this desktop; titles are fetched at the press")});
    m_service->setIssue(QStringLiteral("ABC-3"), QStringLiteral("As today"), QStringLiteral("Task"));
    copy(jiraLink(QStringLiteral("ABC-3")));
    m_pipeline->run(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_platform->notifier->messages().size(), 1, 10000);
    QCOMPARE(m_platform->pasteboard->copyReads(), 0);
    QCOMPARE(lines(QStringLiteral("copy: ")).size(), 1);
}

void TestPrefetch::answersExpireAndAreCapped()
{
    const auto answer = [](const QString& summary) {
        JiraClient::FetchResult result;
        result.summary = summary;
        return AnswerCache::Answer{result, std::nullopt, {}};
    };
    AnswerCache cache(std::chrono::milliseconds(300));
    QStringList keys;
    for (int i = 0; i <= AnswerCache::maxAnswers; ++i) {
        const QString key =
            AnswerCache::key(JiraRef{QStringLiteral("CAP-%1").arg(i), QString(), std::nullopt}, site, email);
        keys.append(key);
        cache.started(key);
        cache.finished(key, answer(QStringLiteral("Item")));
        QTest::qWait(1);
    }
    // The oldest answer gave way to the newest.
    QCOMPARE(cache.size(), AnswerCache::maxAnswers);
    QCOMPARE(cache.find(keys.first()).state, AnswerCache::State::none);
    QCOMPARE(cache.find(keys.last()).state, AnswerCache::State::fresh);

    // The same link with another account or on another site is another answer.
    const JiraRef ref{QStringLiteral("CAP-1"), QString(), std::nullopt};
    QVERIFY(AnswerCache::key(ref, site, email) != AnswerCache::key(ref, site, QStringLiteral("you@example.com")));
    QVERIFY(AnswerCache::key(ref, site, email) != AnswerCache::key(ref, QStringLiteral("https://b.invalid"), email));
    const JiraRef comment{QStringLiteral("CAP-1"), QString(), QStringLiteral("100")};
    QVERIFY(AnswerCache::key(ref, site, email) != AnswerCache::key(comment, site, email));

    // A failed fetch is not kept, and a waiter hears so.
    std::optional<bool> heard;
    cache.started(QStringLiteral("failing"));
    cache.wait(QStringLiteral("failing"),
               [&heard](const std::optional<AnswerCache::Answer>& got) { heard = got.has_value(); });
    cache.finished(QStringLiteral("failing"), AnswerCache::Answer{JiraClient::FetchResult{}, std::nullopt, {}});
    QCOMPARE(heard, std::optional<bool>(false));
    QCOMPARE(cache.find(QStringLiteral("failing")).state, AnswerCache::State::none);

    // None is kept past its age.
    QTRY_COMPARE(cache.size(), 0);
    QCOMPARE(cache.find(keys.last()).state, AnswerCache::State::none);
}

QTEST_MAIN(TestPrefetch)
#include "tst_prefetch.moc"
