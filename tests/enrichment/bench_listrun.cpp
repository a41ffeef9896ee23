// SPDX-License-Identifier: GPL-3.0-or-later
// How long a pasted list of ten links takes against the local Atlassian service when each answer takes a
// while, as over the internet: fetched six at a time, as Orvalin does, and one after the other.
//   ctest --test-dir <build> -R bench_listrun -V     (ORVALIN_BENCH_DELAY_MS sets the answer time, default 150)
#include "core/AppInfo.h"
#include "core/Settings.h"
#include "enrichment/Pipeline.h"
#include "enrichment/PipelineHost.h"
#include "platform/fake/FakeNotifier.h"
#include "platform/fake/MemorySecretStore.h"
#include "tests/support/AtlassianService.h"
#include "tests/support/FakePlatform.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const QString site = u"https://acme.example.invalid"_s;
const QString email = u"me@example.com"_s;
const QString token = u"jira-secret"_s;

class Host final : public PipelineHost {
public:
    bool isFetching() const override { return m_fetching; }
    void setFetching(bool fetching) override { m_fetching = fetching; }
    void openPreferences() override {}
    void showPasteAlert(PasteObstacle, const QString&) override {}

private:
    bool m_fetching = false;
};
} // namespace

class BenchListRun final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tenLinks_data();
    void tenLinks();
};

void BenchListRun::tenLinks_data()
{
    QTest::addColumn<int>("parallel");
    QTest::newRow("six at a time") << 6;
    QTest::newRow("one after the other") << 1;
}

void BenchListRun::tenLinks()
{
    QFETCH(int, parallel);
    const int delayMs = qEnvironmentVariableIsSet("ORVALIN_BENCH_DELAY_MS")
                            ? qEnvironmentVariableIntValue("ORVALIN_BENCH_DELAY_MS")
                            : 150;
    AtlassianService service;
    service.setCredentials(email, token);
    AtlassianService::Response answer = AtlassianService::Response::json(
        200, QJsonObject{{u"key"_s, u"ABC-1"_s}, {u"fields"_s, QJsonObject{{u"summary"_s, u"A summary"_s}}}});
    answer.delayMs = delayMs;
    service.script(u"/ex/jira/*/issue/*"_s, answer);

    FakePlatform platform(QVariantMap{{u"jiraBaseURL"_s, site},
                                      {u"jiraEmail"_s, email},
                                      {u"jiraCloudId"_s, service.cloudId()},
                                      {u"apiGatewayURL"_s, service.gatewayURL()}});
    platform.secrets->seed(AppInfo::keychainService, AppInfo::keychainAccount, token.toUtf8());
    Host host;
    Pipeline pipeline(platform.services(), platform.settings(), platform.keyring(), host);
    pipeline.setListParallel(parallel);
    QStringList links;
    for (int n = 1; n <= 10; ++n)
        links.append(site + u"/browse/ABC-"_s + QString::number(n));

    QList<qint64> times;
    for (int round = 0; round < 3; ++round) {
        platform.pasteboard->simulateExternalCopy(
            {PasteboardItem{{{PasteboardType::string, links.join(u'\n').toUtf8()}}}});
        const qsizetype notices = platform.notifier->messages().size();
        QElapsedTimer timer;
        timer.start();
        pipeline.run(false);
        QTRY_VERIFY_WITH_TIMEOUT(platform.notifier->messages().size() > notices, 30000);
        times.append(timer.elapsed());
        QVERIFY(platform.notifier->messages().last().startsWith(u"Clipboard: ABC-1 - "_s));
        QTRY_VERIFY(!host.isFetching());
    }
    std::sort(times.begin(), times.end());
    qInfo("ten links, %d at a time, answers after %d ms: %lld ms (median of three; %lld to %lld)", parallel, delayMs,
          times.at(1), times.front(), times.back());
    QTest::setBenchmarkResult(qreal(times.at(1)), QTest::WalltimeMilliseconds);
}

QTEST_GUILESS_MAIN(BenchListRun)
#include "bench_listrun.moc"
