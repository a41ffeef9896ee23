// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateController.h"
#include "core/AppInfo.h"
#include "core/LogStore.h"
#include "platform/fake/FakeUrlOpener.h"
#include "tests/support/FakePlatform.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(UpdateCheck::Result)

namespace {
// A release feed on 127.0.0.1 with one scripted answer; it can hold its answer back until told.
class FeedServer final : public QObject {
public:
    FeedServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    m_buffer[socket] += socket->readAll();
                    if (!m_buffer[socket].contains("\r\n\r\n"))
                        return;
                    m_requests.append(m_buffer[socket].left(m_buffer[socket].indexOf("\r\n")));
                    m_waiting.append(socket);
                    if (!m_holding)
                        answerAll();
                });
            }
        });
        if (!m_server.listen(QHostAddress::LocalHost))
            qFatal("feed server cannot listen");
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/orvalin/feed.json").arg(m_server.serverPort()); }
    void script(int status, const QByteArray& body)
    {
        m_status = status;
        m_body = body;
    }
    void hold() { m_holding = true; }
    void release()
    {
        m_holding = false;
        answerAll();
    }
    const QList<QByteArray>& requests() const { return m_requests; }

private:
    void answerAll()
    {
        for (QTcpSocket* socket : std::as_const(m_waiting)) {
            socket->write("HTTP/1.1 " + QByteArray::number(m_status) +
                          " Scripted\r\nContent-Type: application/json\r\n"
                          "Content-Length: " +
                          QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
            socket->disconnectFromHost();
        }
        m_waiting.clear();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffer;
    QList<QTcpSocket*> m_waiting;
    QList<QByteArray> m_requests;
    int m_status = 200;
    QByteArray m_body;
    bool m_holding = false;
};

QString newerVersion()
{
    return QStringLiteral("99.0.0");
}
} // namespace

class TestUpdateCheck final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void feedAnswers_data();
    void feedAnswers();
    void withoutAFeedNothingIsAsked();
    void anUnreachableFeedIsAFailure();
    void releasePageOpensInTheBrowser();
    void feedTextIsShownAsTyped_data();
    void feedTextIsShownAsTyped();
    void theCheckNeverWaitsOnTheMainThread();

private:
    struct Run {
        std::unique_ptr<FakePlatform> platform;
        std::unique_ptr<UpdateController> controller;
        std::unique_ptr<QSignalSpy> answers;
    };
    Run start(const QString& feedURL);
    static UpdateCheck::Result answerOf(const QSignalSpy& spy) { return spy.at(0).at(0).value<UpdateCheck::Result>(); }
    FakeUrlOpener* m_urls = nullptr;
};

void TestUpdateCheck::initTestCase()
{
    qRegisterMetaType<UpdateCheck::Result>();
}

void TestUpdateCheck::cleanup()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        delete widget;
}

TestUpdateCheck::Run TestUpdateCheck::start(const QString& feedURL)
{
    Run run;
    QVariantMap defaults;
    if (!feedURL.isNull())
        defaults.insert(QStringLiteral("updateFeedURL"), feedURL);
    run.platform = std::make_unique<FakePlatform>(defaults);
    m_urls = run.platform->urls;
    run.controller = std::make_unique<UpdateController>(run.platform->settings(), run.platform->http(), *m_urls);
    run.answers = std::make_unique<QSignalSpy>(run.controller.get(), &UpdateController::answered);
    run.controller->checkForUpdates();
    return run;
}

void TestUpdateCheck::feedAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informative");

    const int newer = int(UpdateCheck::Result::Kind::newer);
    const int upToDate = int(UpdateCheck::Result::Kind::upToDate);
    const int failed = int(UpdateCheck::Result::Kind::failed);
    QTest::newRow("newer version") << 200
                                   << QByteArray(
                                          R"({"version": "99.0.0", "url": "https://example.org/orvalin/releases"})")
                                   << newer << QStringLiteral("Orvalin 99.0.0 is available")
                                   << QStringLiteral("You have version ") + AppInfo::version +
                                          QStringLiteral(". The release page tells what is new and how to install it.");
    QTest::newRow("same version") << 200
                                  << (R"({"version": ")" + AppInfo::version.toUtf8() +
                                      R"(", "url": "https://example.org/"})")
                                  << upToDate << QStringLiteral("Orvalin is up to date")
                                  << QStringLiteral("Version ") + AppInfo::version +
                                         QStringLiteral(" is the newest version.");
    QTest::newRow("older version") << 200 << QByteArray(R"({"version": "0.0.1", "url": "https://example.org/"})")
                                   << upToDate << QStringLiteral("Orvalin is up to date")
                                   << QStringLiteral("Version ") + AppInfo::version +
                                          QStringLiteral(" is the newest version.");
    QTest::newRow("server error") << 500 << QByteArray("oops") << failed << QStringLiteral("Couldn't check for updates")
                                  << QStringLiteral("The update feed answered with HTTP 500.");
    QTest::newRow("not a feed") << 200 << QByteArray("<html>moved</html>") << failed
                                << QStringLiteral("Couldn't check for updates")
                                << QStringLiteral("The update feed's answer is not a release description.");
    QTest::newRow("no version") << 200 << QByteArray(R"({"url": "https://example.org/"})") << failed
                                << QStringLiteral("Couldn't check for updates")
                                << QStringLiteral("The update feed's answer is not a release description.");
    // The feed only ever points the browser at a web page.
    QTest::newRow("page is not a web page")
        << 200 << QByteArray(R"({"version": "99.0.0", "url": "file:///etc/passwd"})") << failed
        << QStringLiteral("Couldn't check for updates")
        << QStringLiteral("The update feed names no http or https page for version 99.0.0.");
}

void TestUpdateCheck::feedAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, informative);

    FeedServer server;
    server.script(status, body);
    Run run = start(server.url());
    QTRY_COMPARE(run.answers->count(), 1);
    QCOMPARE(int(answerOf(*run.answers).kind), kind);
    QCOMPARE(server.requests(), (QList<QByteArray>{"GET /orvalin/feed.json HTTP/1.1"}));

    QMessageBox* alert = run.controller->alert();
    QVERIFY(alert);
    QCOMPARE(alert->objectName(), QStringLiteral("updateAlert"));
    QVERIFY(alert->isVisible());
    QCOMPARE(alert->text(), text);
    QCOMPARE(alert->informativeText(), informative);
    QVERIFY(!run.controller->isChecking());
    QCOMPARE(logMessages().first(), QStringLiteral("update: checking for updates"));
}

void TestUpdateCheck::withoutAFeedNothingIsAsked()
{
    FeedServer server;
    Run run = start(QString());
    QTRY_COMPARE(run.answers->count(), 1);
    QCOMPARE(answerOf(*run.answers).kind, UpdateCheck::Result::Kind::noFeed);
    QCOMPARE(run.controller->alert()->text(), QStringLiteral("No update feed is configured"));
    QVERIFY(run.controller->alert()->informativeText().contains(QStringLiteral("updateFeedURL")));
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(logMessages(), (QStringList{QStringLiteral("update: checking for updates"),
                                         QStringLiteral("update: no update feed configured")}));
}

void TestUpdateCheck::anUnreachableFeedIsAFailure()
{
    // A port nobody listens on: bind one, note it, close it.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    Run run = start(QStringLiteral("http://127.0.0.1:%1/feed.json").arg(port));
    QTRY_COMPARE(run.answers->count(), 1);
    const auto answer = answerOf(*run.answers);
    QCOMPARE(answer.kind, UpdateCheck::Result::Kind::failed);
    QVERIFY2(answer.error.startsWith(QStringLiteral("The update feed could not be reached: ")),
             qPrintable(answer.error));
    QCOMPARE(run.controller->alert()->text(), QStringLiteral("Couldn't check for updates"));
    QCOMPARE(run.controller->alert()->informativeText(), answer.error);
}

void TestUpdateCheck::releasePageOpensInTheBrowser()
{
    FeedServer server;
    server.script(200, R"({"version": "99.0.0", "url": "https://example.org/orvalin/releases/99"})");
    Run run = start(server.url());
    QTRY_COMPARE(run.answers->count(), 1);
    QCOMPARE(answerOf(*run.answers).version, newerVersion());
    auto* open = run.controller->alert()->findChild<QAbstractButton*>(QStringLiteral("openReleasePageButton"));
    QVERIFY(open);
    QCOMPARE(open->text(), QStringLiteral("Open Release Page"));
    QVERIFY(m_urls->opened().isEmpty());
    open->click();
    QCOMPARE(m_urls->opened(), (QList<QUrl>{QUrl(QStringLiteral("https://example.org/orvalin/releases/99"))}));
}

// The feed's text is data: shown as typed, on one line, never as markup, and no label of the alert opens anything
// itself (a link in a message box's rich text would open any scheme, file:// included).
void TestUpdateCheck::feedTextIsShownAsTyped_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");

    QTest::newRow("a link to a local file in the version")
        << QByteArray(R"({"version": "99.0 <a href=\"file:///etc/passwd\">notes</a>", "url": "https://example.org/"})")
        << QStringLiteral("Orvalin 99.0 <a href=\"file:///etc/passwd\">notes</a> is available")
        << QStringLiteral("update: version 99.0 <a href=\"file:///etc/passwd\">notes</a> is available");
    QTest::newRow("a local image in the version")
        << QByteArray(R"({"version": "99.0<img src=\"file:///etc/passwd\">", "url": "https://example.org/"})")
        << QStringLiteral("Orvalin 99.0<img src=\"file:///etc/passwd\"> is available")
        << QStringLiteral("update: version 99.0<img src=\"file:///etc/passwd\"> is available");
    QTest::newRow("a line break in the version")
        << QByteArray(R"({"version": "99.0\n[12:00:00] update: up to date", "url": "https://example.org/"})")
        << QStringLiteral("Orvalin 99.0 [12:00:00] update: up to date is available")
        << QStringLiteral("update: version 99.0 [12:00:00] update: up to date is available");
    QTest::newRow("markup in an error") << QByteArray(R"({"version": "99.0 <b>bold</b>", "url": "file:///x"})")
                                        << QStringLiteral("Couldn't check for updates")
                                        << QStringLiteral("update: check failed (The update feed names no http or "
                                                          "https page for version 99.0 <b>bold</b>.)");
}

void TestUpdateCheck::feedTextIsShownAsTyped()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(QString, logged);

    FeedServer server;
    server.script(200, body);
    Run run = start(server.url());
    QTRY_COMPARE(run.answers->count(), 1);
    QMessageBox* alert = run.controller->alert();
    QVERIFY(alert);
    QCOMPARE(alert->text(), text);
    QCOMPARE(alert->textFormat(), Qt::PlainText);
    const QList<QLabel*> labels = alert->findChildren<QLabel*>();
    QVERIFY(labels.size() >= 2);
    for (const QLabel* label : labels) {
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
        QVERIFY2(!label->openExternalLinks(), qPrintable(label->text()));
    }
    QCOMPARE(logMessages().last(), logged);
    QVERIFY(m_urls->opened().isEmpty());
    if (auto* open = alert->findChild<QAbstractButton*>(QStringLiteral("openReleasePageButton"))) {
        open->click();
        QCOMPARE(m_urls->opened(), (QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))}));
    }
}

void TestUpdateCheck::theCheckNeverWaitsOnTheMainThread()
{
    FeedServer server;
    server.hold();
    server.script(200, R"({"version": "0.0.1", "url": "https://example.org/"})");
    Run run = start(server.url());
    // The request is out, the main thread runs on, and a second press while it runs asks nothing more.
    QTRY_COMPARE(server.requests().size(), 1);
    QVERIFY(run.controller->isChecking());
    QCOMPARE(run.answers->count(), 0);
    run.controller->checkForUpdates();
    QTest::qWait(100);
    QCOMPARE(server.requests().size(), 1);

    server.release();
    QTRY_COMPARE(run.answers->count(), 1);
    QCOMPARE(answerOf(*run.answers).kind, UpdateCheck::Result::Kind::upToDate);
    QVERIFY(!run.controller->isChecking());
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
