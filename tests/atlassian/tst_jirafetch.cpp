// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/JiraClient.h"
#include "core/Settings.h"
#include "tests/support/AtlassianTestFixture.h"
#include "tests/support/OffMainThread.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

using Response = AtlassianService::Response;
using JiraClient::FetchResult;

namespace {
const QString kEmail = QStringLiteral("ada@example.com");
const QString kToken = QStringLiteral("jira-token-7f2e");

QJsonObject text(const QString& words)
{
    return {{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), words}};
}
QJsonObject node(const QString& type, const QJsonArray& content)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("content"), content}};
}
QJsonObject doc(const QJsonArray& content)
{
    return node(QStringLiteral("doc"), content);
}
QJsonObject paragraph(const QJsonArray& content)
{
    return node(QStringLiteral("paragraph"), content);
}
QJsonObject mention()
{
    return {{QStringLiteral("type"), QStringLiteral("mention")},
            {QStringLiteral("attrs"), QJsonObject{{QStringLiteral("text"), QStringLiteral("@Grace")}}}};
}
// A text run whose own depth is exactly `depth` (the outermost object being depth 0).
QJsonValue nestedText(int depth, const QString& words)
{
    QJsonValue value = text(words);
    for (int i = 0; i < depth; ++i)
        value = node(QStringLiteral("paragraph"), QJsonArray{value});
    return value;
}
FetchResult issueOnly(const QString& summary, const std::optional<QString>& type, const std::optional<QString>& status)
{
    FetchResult result;
    result.summary = summary;
    result.type = type;
    result.status = status;
    return result;
}
FetchResult failure(const QString& error)
{
    FetchResult result;
    result.error = error;
    return result;
}
} // namespace

class TestJiraFetch final : public QObject, private AtlassianTestFixture {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        startService(CloudId::stored);
        m_service->setCredentials(kEmail, kToken);
    }
    void cleanup() { m_service.reset(); }

    void fetchesTheIssue_data()
    {
        QTest::addColumn<std::optional<QString>>("type");
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("parsedLine");
        QTest::newRow("all fields") << std::optional<QString>(QStringLiteral("Bug"))
                                    << std::optional<QString>(QStringLiteral("In Progress"))
                                    << QStringLiteral("Login fails")
                                    << QStringLiteral("fetchSummary: parsed key=ABC-12 type=Bug status=In Progress "
                                                      "summary=11 chars");
        QTest::newRow("no type, no status")
            << std::optional<QString>() << std::optional<QString>() << QStringLiteral("Login fails")
            << QStringLiteral("fetchSummary: parsed key=ABC-12 type=(none) status=(none) summary=11 chars");
        // Characters as a reader counts them: the family emoji and the accented e are one each.
        QTest::newRow("characters, not code units")
            << std::optional<QString>(QStringLiteral("Task")) << std::optional<QString>(QStringLiteral("Done"))
            << QStringLiteral("Caf\u0065\u0301 \U0001F468\u200D\U0001F469\u200D\U0001F467")
            << QStringLiteral("fetchSummary: parsed key=ABC-12 type=Task status=Done summary=6 chars");
    }
    void fetchesTheIssue()
    {
        QFETCH(std::optional<QString>, type);
        QFETCH(std::optional<QString>, status);
        QFETCH(QString, summary);
        QFETCH(QString, parsedLine);
        m_service->setIssue(QStringLiteral("ABC-12"), summary, type, status);

        const auto [result, calls] = fetch(QStringLiteral("ABC-12"));
        QCOMPARE(calls, 1);
        QCOMPARE(result, issueOnly(summary, type, status));
        QCOMPARE(logMessages(), (QStringList{QStringLiteral("fetchSummary: GET issue/ABC-12 via gateway"),
                                             QStringLiteral("fetchSummary: HTTP 200 for issue/ABC-12"), parsedLine}));

        const auto requests = m_service->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().target,
                 QStringLiteral("/ex/jira/") + m_service->cloudId() +
                     QStringLiteral("/rest/api/3/issue/ABC-12?fields=summary,issuetype,status"));
        QCOMPARE(requests.first().header("Authorization"), JiraClient::basicAuthHeader(kEmail, kToken).toLatin1());
        QCOMPARE(requests.first().header("Accept"), QByteArrayLiteral("application/json"));
    }

    void reportsIssueFailures_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("logTail");

        const QString http200 = QStringLiteral("fetchSummary: HTTP 200 for issue/ABC-12");
        const QString unparsable = QStringLiteral("fetchSummary: 200 but couldn't parse response body");
        for (int status : {404, 401, 403, 500})
            QTest::addRow("HTTP %d", status)
                << Response::json(status, QJsonObject{})
                << QStringLiteral("Jira returned HTTP ") + QString::number(status)
                << QStringList{QStringLiteral("fetchSummary: HTTP ") + QString::number(status) +
                               QStringLiteral(" for issue/ABC-12")};
        const auto rateLimited = [](const QByteArray& retryAfter) {
            Response response = Response::json(429, QJsonObject{});
            if (!retryAfter.isNull())
                response.headers = {{QByteArrayLiteral("Retry-After"), retryAfter}};
            return response;
        };
        const QStringList http429{QStringLiteral("fetchSummary: HTTP 429 for issue/ABC-12")};
        QTest::newRow("429 with Retry-After in seconds")
            << rateLimited("30") << QStringLiteral("Jira returned HTTP 429 (rate limited, retry in 30 s).") << http429;
        QTest::newRow("429 with Retry-After 0")
            << rateLimited(" 0 ") << QStringLiteral("Jira returned HTTP 429 (rate limited, retry in 0 s).") << http429;
        // An HTTP date counts from the answer's own Date, in each of the three forms HTTP allows.
        for (const char* date :
             {"Wed, 21 Oct 2026 07:28:00 GMT", "Wednesday, 21-Oct-26 07:28:00 GMT", "Wed Oct 21 07:28:00 2026"}) {
            Response dated = rateLimited(date);
            dated.headers.append({QByteArrayLiteral("Date"), QByteArrayLiteral("Wed, 21 Oct 2026 07:26:30 GMT")});
            QTest::addRow("429 with Retry-After as a date: %s", date)
                << dated << QStringLiteral("Jira returned HTTP 429 (rate limited, retry in 90 s).") << http429;
        }
        QTest::newRow("429 with Retry-After as a date gone by") <<
            [&] {
                Response dated = rateLimited("Wed, 21 Oct 2026 07:28:00 GMT");
                dated.headers.append({QByteArrayLiteral("Date"), QByteArrayLiteral("Wed, 21 Oct 2026 08:00:00 GMT")});
                return dated;
            }() << QStringLiteral("Jira returned HTTP 429 (rate limited, retry in 0 s).")
                                                                << http429;
        QTest::newRow("429 with a Retry-After that is neither")
            << rateLimited("soon") << QStringLiteral("Jira returned HTTP 429") << http429;
        QTest::newRow("429 with a negative Retry-After")
            << rateLimited("-5") << QStringLiteral("Jira returned HTTP 429") << http429;
        QTest::newRow("429 without Retry-After")
            << rateLimited({}) << QStringLiteral("Jira returned HTTP 429") << http429;
        Response unavailable = rateLimited("30");
        unavailable.status = 503;
        QTest::newRow("503 with Retry-After")
            << unavailable << QStringLiteral("Jira returned HTTP 503 (unavailable, retry in 30 s).")
            << QStringList{QStringLiteral("fetchSummary: HTTP 503 for issue/ABC-12")};
        // The server's own reason, as Jira and the gateway write their error bodies.
        const QStringList http404{QStringLiteral("fetchSummary: HTTP 404 for issue/ABC-12")};
        QTest::newRow("Jira's error messages")
            << Response::json(404, QJsonObject{{QStringLiteral("errorMessages"),
                                                QJsonArray{QStringLiteral("Issue does not exist or you do not have "
                                                                          "permission to see it.")}},
                                               {QStringLiteral("errors"), QJsonObject{}}})
            << QStringLiteral("Jira returned HTTP 404: Issue does not exist or you do not have permission to see it.")
            << http404;
        QTest::newRow("Jira's field errors")
            << Response::json(
                   403,
                   QJsonObject{{QStringLiteral("errorMessages"), QJsonArray{}},
                               {QStringLiteral("errors"),
                                QJsonObject{{QStringLiteral("fields"), QStringLiteral("Field 'x' does not exist.")}}}})
            << QStringLiteral("Jira returned HTTP 403: Field 'x' does not exist.")
            << QStringList{QStringLiteral("fetchSummary: HTTP 403 for issue/ABC-12")};
        QTest::newRow("the gateway's message")
            << Response::json(
                   401, QJsonObject{{QStringLiteral("code"), 401},
                                    {QStringLiteral("message"), QStringLiteral("Unauthorized; scope does not match")}})
            << QStringLiteral("Jira returned HTTP 401: Unauthorized; scope does not match")
            << QStringList{QStringLiteral("fetchSummary: HTTP 401 for issue/ABC-12")};
        QTest::newRow("a reason that only names the status")
            << Response::json(401, QJsonObject{{QStringLiteral("code"), 401},
                                               {QStringLiteral("message"), QStringLiteral("Unauthorized")}})
            << QStringLiteral("Jira returned HTTP 401")
            << QStringList{QStringLiteral("fetchSummary: HTTP 401 for issue/ABC-12")};
        QTest::newRow("a reason with controls, cut short")
            << Response::json(
                   404, QJsonObject{{QStringLiteral("errorMessages"),
                                     QJsonArray{QStringLiteral("\u001B[31mGone\r\nfor\tgood ") + QString(200, u'x')}}})
            << QStringLiteral("Jira returned HTTP 404: [31mGone for good ") + QString(120 - 18, u'x') + QChar(0x2026)
            << http404;
        Response busy =
            Response::json(503, QJsonObject{{QStringLiteral("message"), QStringLiteral("Down for upgrade")}});
        busy.headers = {{QByteArrayLiteral("Retry-After"), QByteArrayLiteral("120")}};
        QTest::newRow("503 with Retry-After and a reason")
            << busy << QStringLiteral("Jira returned HTTP 503 (unavailable, retry in 120 s): Down for upgrade")
            << QStringList{QStringLiteral("fetchSummary: HTTP 503 for issue/ABC-12")};
        Response redirect;
        redirect.status = 301;
        redirect.headers = {{QByteArrayLiteral("Location"), QByteArrayLiteral("http://127.0.0.2/")}};
        QTest::newRow("redirect") << redirect << QStringLiteral("Jira returned HTTP 301")
                                  << QStringList{QStringLiteral("fetchSummary: HTTP 301 for issue/ABC-12")};

        const auto unreadable = [&](const char* name, const Response& response) {
            QTest::newRow(name) << response << QStringLiteral("Unable to parse Jira response")
                                << QStringList{http200, unparsable};
        };
        unreadable("summary missing",
                   Response::json(200, QJsonObject{{QStringLiteral("fields"),
                                                    QJsonObject{{QStringLiteral("issuetype"), QJsonObject{}}}}}));
        unreadable(
            "summary not a string",
            Response::json(200, QJsonObject{{QStringLiteral("fields"), QJsonObject{{QStringLiteral("summary"), 12}}}}));
        unreadable("fields not an object",
                   Response::json(200, QJsonObject{{QStringLiteral("fields"), QJsonArray{QStringLiteral("x")}}}));
        unreadable("no fields", Response::json(200, QJsonObject{{QStringLiteral("summary"), QStringLiteral("x")}}));
        unreadable("top level an array", Response::json(200, QJsonArray{}));
        unreadable("not JSON", Response{200, QByteArrayLiteral("<html>"), {}, 0, false, false, false, false});
        unreadable("empty body", Response{200, {}, {}, 0, false, false, false, false});
        Response endless;
        endless.endlessBody = true;
        unreadable("body without end", endless);
    }
    void reportsIssueFailures()
    {
        QFETCH(Response, response);
        QFETCH(QString, error);
        QFETCH(QStringList, logTail);
        m_service->script(QStringLiteral("/ex/jira/*/issue/ABC-12"), response);

        const auto [result, calls] = fetch(QStringLiteral("ABC-12"));
        QCOMPARE(calls, 1);
        // An answer other than 200 says its status, for the caller to name the site of a rejection.
        FetchResult expected = failure(error);
        if (response.status != 200)
            expected.httpStatus = response.status;
        QCOMPARE(result, expected);
        QCOMPARE(logMessages(), QStringList{QStringLiteral("fetchSummary: GET issue/ABC-12 via gateway")} + logTail);
    }

    // What a server says reaches the clipboard, banners and the Preferences window: controls that ring, cut
    // a text short or reorder the line are dropped; everything else is kept as it came.
    void removesControlCharactersFromServerText_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        QTest::newRow("NUL and BEL") << QStringLiteral("Log\u0000in\u0007 fails") << QStringLiteral("Login fails");
        QTest::newRow("escape sequence, DEL") << QStringLiteral("a\u001B[31mb\u007F") << QStringLiteral("a[31mb");
        QTest::newRow("C1 controls") << QStringLiteral("a\u009Bb\u0080c") << QStringLiteral("abc");
        QTest::newRow("right-to-left override") << QStringLiteral("Bug \u202Etxt.exe") << QStringLiteral("Bug txt.exe");
        QTest::newRow("embeddings and isolates")
            << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd\u2066e\u2067f\u2068g\u2069") << QStringLiteral("abcdefg");
        QTest::newRow("tab kept") << QStringLiteral("a\tb") << QStringLiteral("a\tb");
        // What would break the line in a terminal, an editor or a chat box is a space.
        QTest::newRow("every line break and vertical space a space")
            << QStringLiteral("Fix crash\n$(echo PWNED)\r#\u000Bv\u000Cf\u0085n\u2028l\u2029p")
            << QStringLiteral("Fix crash $(echo PWNED) # v f n l p");
        QTest::newRow("CR LF one space, lone CRs each one")
            << QStringLiteral("a\r\nb\r\rc\n\rd") << QStringLiteral("a b  c  d");
        const QString normal = QStringLiteral("Caf\u00E9 \u2014 \u4E2D\u6587 \u05E2\u05D1 \U0001F468\u200D\U0001F469 "
                                              "\u200E\u200F \uFEFF x");
        QTest::newRow("normal text unchanged") << normal << normal;
    }
    void removesControlCharactersFromServerText()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        m_service->setIssue(QStringLiteral("ABC-12"), raw, raw, raw);
        m_service->setComment(QStringLiteral("ABC-12"), QStringLiteral("10042"), doc({paragraph({text(raw)})}),
                              QStringLiteral("\u2067Ada\u0007\u2069 Lovelace"));

        const auto [result, calls] = fetch(QStringLiteral("ABC-12"), QStringLiteral("10042"));
        QCOMPARE(calls, 1);
        FetchResult expected = issueOnly(clean, clean, clean);
        expected.commentText = clean;
        expected.commentAuthor = QStringLiteral("Ada");
        QCOMPARE(result, expected);
        for (const QString& line : logMessages())
            QCOMPARE(line.contains(QChar(0x202E)) || line.contains(QChar(0)), false);
    }

    void reportsATransportError()
    {
        Response drop;
        drop.dropConnection = true;
        m_service->script(QStringLiteral("/ex/jira/*"), drop);
        const auto [result, calls] = fetch(QStringLiteral("ABC-12"));
        QCOMPARE(calls, 1);
        QVERIFY(result.error);
        QVERIFY2(result.error->startsWith(QStringLiteral("Network error: ")), qPrintable(*result.error));
        const QString description = result.error->mid(QStringLiteral("Network error: ").size());
        QVERIFY(!description.isEmpty());
        QCOMPARE(result, failure(*result.error));
        QCOMPARE(logMessages(), (QStringList{QStringLiteral("fetchSummary: GET issue/ABC-12 via gateway"),
                                             QStringLiteral("fetchSummary: network error ") + description}));
    }

    void reportsNoHttpResponse()
    {
        m_platform = std::make_unique<FakePlatform>();
        m_gateway = QStringLiteral("file:///tmp");
        m_storedCloudId = m_service->cloudId();
        const auto [result, calls] = fetch(QStringLiteral("ABC-12"));
        QCOMPARE(calls, 1);
        QCOMPARE(result, failure(QStringLiteral("No HTTP response")));
        QCOMPARE(logMessages(), (QStringList{QStringLiteral("fetchSummary: GET issue/ABC-12 via gateway"),
                                             QStringLiteral("fetchSummary: no HTTP response")}));
    }

    void refusesKeysThatAreNotOnePathSegment_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("space") << QStringLiteral("ABC 12");
        QTest::newRow("slash") << QStringLiteral("ABC-12/../../other");
        QTest::newRow("query") << QStringLiteral("ABC-12?fields=everything");
        QTest::newRow("fragment") << QStringLiteral("ABC-12#x");
        QTest::newRow("dot-dot") << QStringLiteral("..");
        QTest::newRow("empty") << QString();
    }
    void refusesKeysThatAreNotOnePathSegment()
    {
        QFETCH(QString, key);
        const auto [result, calls] = fetch(key);
        QCOMPARE(calls, 1);
        QCOMPARE(result, failure(QStringLiteral("Couldn't build API URL")));
        QVERIFY(logMessages().isEmpty());
        QVERIFY(m_service->requests().isEmpty());
    }

    void discoversOnceThenUsesTheStoredCloudId()
    {
        installPlatform();
        m_service->setIssue(QStringLiteral("ABC-12"), QStringLiteral("Login fails"));

        const auto [first, firstCalls] = fetch(QStringLiteral("ABC-12"));
        QCOMPARE(firstCalls, 1);
        JiraClient::FetchResult expected = issueOnly(QStringLiteral("Login fails"), std::nullopt, std::nullopt);
        expected.discoveredCloudId = m_service->cloudId();
        QCOMPARE(first, expected);
        QCOMPARE(m_service->requestsTo(QStringLiteral("/_edge/tenant_info")).size(), 1);
        QCOMPARE(logMessages().mid(0, 3),
                 (QStringList{QStringLiteral("discoverResource: looking up cloud ID for 127.0.0.1"),
                              QStringLiteral("discoverResource: 200, cloud ID ") + m_service->cloudId() +
                                  QStringLiteral(" for 127.0.0.1"),
                              QStringLiteral("fetchSummary: GET issue/ABC-12 via gateway")}));

        // The caller stores what was discovered; the next context carries it.
        m_storedCloudId = *first.discoveredCloudId;
        const auto [second, secondCalls] = fetch(QStringLiteral("ABC-12"));
        QCOMPARE(secondCalls, 1);
        QCOMPARE(second, issueOnly(QStringLiteral("Login fails"), std::nullopt, std::nullopt));
        QCOMPARE(m_service->requestsTo(QStringLiteral("/_edge/tenant_info")).size(), 1);
        QCOMPARE(m_service->requestsTo(QStringLiteral("/ex/jira/*")).size(), 2);
    }

    void failsWithTheDiscoveryError()
    {
        installPlatform();
        m_service->script(QStringLiteral("/_edge/tenant_info"), Response::json(404, QJsonObject{}));
        const auto [result, calls] = fetch(QStringLiteral("ABC-12"));
        QCOMPARE(calls, 1);
        QCOMPARE(result, failure(QStringLiteral("Couldn't read cloud ID from 127.0.0.1 (HTTP 404)")));
        QVERIFY(m_service->requestsTo(QStringLiteral("/ex/*")).isEmpty());
        QCOMPARE(result.discoveredCloudId, std::nullopt);
    }

    void addsTheComment_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<std::optional<QString>>("displayName");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<QString>>("author");
        QTest::addColumn<QString>("logLine");

        const auto some = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
        QTest::newRow("two paragraphs") << QJsonValue(doc({paragraph({text(QStringLiteral("Hello"))}),
                                                           paragraph({text(QStringLiteral("world"))})}))
                                        << some("Ada Lovelace") << some("Hello world") << some("Ada")
                                        << QStringLiteral("fetchCommentText: 11 chars, author=Ada");
        QTest::newRow("two runs, one paragraph")
            << QJsonValue(doc({paragraph({text(QStringLiteral("Hello ")), text(QStringLiteral("world"))})}))
            << some("Grace") << some("Hello world") << some("Grace")
            << QStringLiteral("fetchCommentText: 11 chars, author=Grace");
        QTest::newRow("only a mention") << QJsonValue(doc({paragraph({mention()})})) << some("Ada Lovelace")
                                        << some("@Grace") << some("Ada")
                                        << QStringLiteral("fetchCommentText: 6 chars, author=Ada");
        QTest::newRow("blank author") << QJsonValue(doc({paragraph({text(QStringLiteral("  ok  "))})})) << some("   ")
                                      << some("ok") << std::optional<QString>()
                                      << QStringLiteral("fetchCommentText: 2 chars, author=(none)");
        QTest::newRow("no author") << QJsonValue(doc({paragraph({text(QStringLiteral("ok"))})}))
                                   << std::optional<QString>() << some("ok") << std::optional<QString>()
                                   << QStringLiteral("fetchCommentText: 2 chars, author=(none)");
        QTest::newRow("author with tabs and line breaks")
            << QJsonValue(doc({paragraph({text(QStringLiteral("ok"))})})) << some("\t Linus\nTorvalds") << some("ok")
            << some("Linus") << QStringLiteral("fetchCommentText: 2 chars, author=Linus");
        QTest::newRow("newline inside a run is a space")
            << QJsonValue(doc({paragraph({text(QStringLiteral("one\ntwo"))})})) << some("Ada") << some("one two")
            << some("Ada") << QStringLiteral("fetchCommentText: 7 chars, author=Ada");
        QTest::newRow("body not a document")
            << QJsonValue(QStringLiteral("plain words")) << some("Ada") << std::optional<QString>() << some("Ada")
            << QStringLiteral("fetchCommentText: 0 chars, author=Ada");
        QTest::newRow("too deep is dropped, the rest kept")
            << QJsonValue(doc({paragraph({text(QStringLiteral("kept"))}), nestedText(99, QStringLiteral("lost"))}))
            << some("Ada") << some("kept") << some("Ada") << QStringLiteral("fetchCommentText: 4 chars, author=Ada");
    }
    void addsTheComment()
    {
        QFETCH(QJsonValue, body);
        QFETCH(std::optional<QString>, displayName);
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<QString>, author);
        QFETCH(QString, logLine);
        m_service->setIssue(QStringLiteral("ABC-12"), QStringLiteral("Login fails"), QStringLiteral("Bug"),
                            QStringLiteral("Open"));
        m_service->setComment(QStringLiteral("ABC-12"), QStringLiteral("10042"), body, displayName);

        const auto [result, calls] = fetch(QStringLiteral("ABC-12"), QStringLiteral("10042"));
        QCOMPARE(calls, 1);
        FetchResult expected = issueOnly(QStringLiteral("Login fails"), QStringLiteral("Bug"), QStringLiteral("Open"));
        expected.commentText = text;
        expected.commentAuthor = author;
        QCOMPARE(result, expected);
        // Both requests go out before either answer is read; the comment is read after the issue.
        QCOMPARE(logMessages().mid(0, 2),
                 (QStringList{QStringLiteral("fetchSummary: GET issue/ABC-12 via gateway"),
                              QStringLiteral("fetchCommentText: GET comment/10042 via gateway")}));
        QCOMPARE(logMessages().mid(4), QStringList{logLine});
        const auto comments = m_service->requestsTo(QStringLiteral("/ex/jira/*/comment/*"));
        QCOMPARE(comments.size(), 1);
        QCOMPARE(comments.first().target, QStringLiteral("/ex/jira/") + m_service->cloudId() +
                                              QStringLiteral("/rest/api/3/issue/ABC-12/comment/10042"));
        QCOMPARE(comments.first().header("Authorization"), JiraClient::basicAuthHeader(kEmail, kToken).toLatin1());
    }

    void aFailedCommentKeepsTheIssue_data()
    {
        QTest::addColumn<Response>("response");
        QTest::newRow("403") << Response::json(403, QJsonObject{});
        QTest::newRow("404") << Response::json(404, QJsonObject{});
        QTest::newRow("not an object") << Response::json(200, QJsonArray{});
        QTest::newRow("not JSON") << Response{200, QByteArrayLiteral("nope"), {}, 0, false, false, false, false};
        QTest::newRow("empty") << Response{200, {}, {}, 0, false, false, false, false};
        Response drop;
        drop.dropConnection = true;
        QTest::newRow("connection dropped") << drop;
    }
    void aFailedCommentKeepsTheIssue()
    {
        QFETCH(Response, response);
        m_service->setIssue(QStringLiteral("ABC-12"), QStringLiteral("Login fails"), QStringLiteral("Bug"),
                            QStringLiteral("Open"));
        m_service->script(QStringLiteral("/ex/jira/*/comment/*"), response);
        const auto [result, calls] = fetch(QStringLiteral("ABC-12"), QStringLiteral("10042"));
        QCOMPARE(calls, 1);
        QCOMPARE(result, issueOnly(QStringLiteral("Login fails"), QStringLiteral("Bug"), QStringLiteral("Open")));
        QCOMPARE(logMessages().at(1), QStringLiteral("fetchCommentText: GET comment/10042 via gateway"));
        QCOMPARE(logMessages().mid(4), QStringList{QStringLiteral("fetchCommentText: failed to load comment 10042")});
    }

    void theCommentIsAskedForWhileTheIssueIsOnItsWay_data()
    {
        QTest::addColumn<int>("issueStatus");
        QTest::addColumn<FetchResult>("expected");
        FetchResult withComment =
            issueOnly(QStringLiteral("Login fails"), QStringLiteral("Bug"), QStringLiteral("Open"));
        withComment.commentText = QStringLiteral("Hello");
        withComment.commentAuthor = QStringLiteral("Ada");
        QTest::newRow("issue found") << 200 << withComment;
        FetchResult issueFailed = failure(QStringLiteral("Jira returned HTTP 500"));
        issueFailed.httpStatus = 500;
        QTest::newRow("issue failed: the comment does not count") << 500 << issueFailed;
    }
    void theCommentIsAskedForWhileTheIssueIsOnItsWay()
    {
        QFETCH(int, issueStatus);
        QFETCH(FetchResult, expected);
        m_service->setIssue(QStringLiteral("ABC-12"), QStringLiteral("Login fails"), QStringLiteral("Bug"),
                            QStringLiteral("Open"));
        m_service->setComment(QStringLiteral("ABC-12"), QStringLiteral("10042"),
                              doc({paragraph({text(QStringLiteral("Hello"))})}), QStringLiteral("Ada Lovelace"));
        // The issue answers late, so the comment's answer is in first.
        Response slowIssue;
        if (issueStatus == 200) {
            slowIssue = Response::json(
                200, QJsonObject{{QStringLiteral("fields"),
                                  QJsonObject{{QStringLiteral("summary"), QStringLiteral("Login fails")},
                                              {QStringLiteral("issuetype"),
                                               QJsonObject{{QStringLiteral("name"), QStringLiteral("Bug")}}},
                                              {QStringLiteral("status"),
                                               QJsonObject{{QStringLiteral("name"), QStringLiteral("Open")}}}}}});
        } else {
            slowIssue = Response::json(issueStatus, QJsonObject{});
        }
        slowIssue.delayMs = 300;
        m_service->script(QStringLiteral("/ex/jira/*/rest/api/3/issue/ABC-12"), slowIssue);

        const auto [result, calls] = fetch(QStringLiteral("ABC-12"), QStringLiteral("10042"));
        QCOMPARE(calls, 1);
        QCOMPARE(result, expected);
        QCOMPARE(m_service->requestsTo(QStringLiteral("/ex/jira/*/comment/*")).size(), 1);
        const QStringList lines = logMessages();
        QCOMPARE(lines.at(1), QStringLiteral("fetchCommentText: GET comment/10042 via gateway"));
        // Its answer is read only after the issue's, and not at all when the issue failed.
        QCOMPARE(lines.indexOf(QStringLiteral("fetchCommentText: 5 chars, author=Ada")), issueStatus == 200 ? 4 : -1);
        QCOMPARE(lines.size(), issueStatus == 200 ? 5 : 3);
    }

    void anUnbuildableCommentURLKeepsTheIssue()
    {
        m_service->setIssue(QStringLiteral("ABC-12"), QStringLiteral("Login fails"));
        const auto [result, calls] = fetch(QStringLiteral("ABC-12"), QStringLiteral("10042?x=1"));
        QCOMPARE(calls, 1);
        QCOMPARE(result, issueOnly(QStringLiteral("Login fails"), std::nullopt, std::nullopt));
        QCOMPARE(logMessages().size(), 3);
        QCOMPARE(m_service->requests().size(), 1);
    }

    void flattensDocuments_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text run") << QJsonValue(text(QStringLiteral(" a "))) << QStringLiteral(" a ");
        QTest::newRow("inline nodes as they stand")
            << QJsonValue(paragraph({text(QStringLiteral("a")), mention(), text(QStringLiteral("b"))}))
            << QStringLiteral("a@Graceb");
        QTest::newRow("top-level array") << QJsonValue(QJsonArray{text(QStringLiteral("a")), text(QStringLiteral("b"))})
                                         << QStringLiteral("ab");
        QTest::newRow("text type with non-string text")
            << QJsonValue(QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), 3}})
            << QString();
        QTest::newRow("content not an array")
            << QJsonValue(QJsonObject{{QStringLiteral("content"), QStringLiteral("x")}}) << QString();
        QTest::newRow("scalars") << QJsonValue(QJsonArray{1, true, QJsonValue::Null, QStringLiteral("s")}) << QString();
        // Documents as Atlassian's pages on the document format write them, each node and mark in a comment.
        // Written with ' for " to stay readable; no text here holds an apostrophe.
        const auto json = [](const char* text) {
            return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
        };
        const auto inParagraph = [&](const char* inlines) {
            return QJsonValue(json((QByteArrayLiteral("{'version':1,'type':'doc','content':[{'type':'paragraph',"
                                                      "'content':[") +
                                    inlines + "]}]}")
                                       .constData()));
        };
        QTest::newRow("a mark splits no word")
            << inParagraph("{'type':'text','text':'Hello '},{'type':'text','text':'world','marks':[{'type':'strong'}]},"
                           "{'type':'text','text':'!'}")
            << QStringLiteral("Hello world!");
        QTest::newRow("a mark inside a word")
            << inParagraph("{'type':'text','text':'re'},{'type':'text','text':'run','marks':[{'type':'strong'}]}")
            << QStringLiteral("rerun");
        QTest::newRow("code and link marks")
            << inParagraph("{'type':'text','text':'Run '},{'type':'text','text':'make','marks':[{'type':'code'}]},"
                           "{'type':'text','text':', see '},{'type':'text','text':'docs','marks':[{'type':'link',"
                           "'attrs':{'href':'http://atlassian.com'}}]}")
            << QStringLiteral("Run make, see docs");
        QTest::newRow("mention")
            << inParagraph("{'type':'text','text':'Thanks '},{'type':'mention','attrs':{'id':'ABCDE-ABCDE-ABCDE-ABCDE',"
                           "'text':'@Bradley Ayers','userType':'APP'}},{'type':'text','text':', merged.'}")
            << QStringLiteral("Thanks @Bradley Ayers, merged.");
        QTest::newRow("only a mention") << inParagraph("{'type':'mention','attrs':{'id':'ABCDE','text':'@Name'}}")
                                        << QStringLiteral("@Name");
        QTest::newRow("emoji") << inParagraph("{'type':'emoji','attrs':{'shortName':':grinning:','text':'😀'}}")
                               << QStringLiteral("😀");
        QTest::newRow("emoji without its character")
            << inParagraph("{'type':'emoji','attrs':{'shortName':':thumbsup:'}}") << QStringLiteral(":thumbsup:");
        QTest::newRow("status") << inParagraph(
                                       "{'type':'text','text':'Now '},{'type':'status','attrs':{'localId':"
                                       "'abcdef12-abcd-abcd-abcd-abcdef123456','text':'In Progress','color':'yellow'}}")
                                << QStringLiteral("Now In Progress");
        QTest::newRow("date") << inParagraph("{'type':'text','text':'Due '},{'type':'date','attrs':{'timestamp':"
                                             "'1582152559000'}}")
                              << QStringLiteral("Due 2020-02-19");
        QTest::newRow("inline card")
            << inParagraph(
                   "{'type':'text','text':'See '},{'type':'inlineCard','attrs':{'url':'https://atlassian.com'}}")
            << QStringLiteral("See https://atlassian.com");
        QTest::newRow("hard break")
            << inParagraph("{'type':'text','text':'Hello'},{'type':'hardBreak'},{'type':'text','text':'world'}")
            << QStringLiteral("Hello world");
        QTest::newRow("blocks one space apart, block card, media")
            << QJsonValue(json("{'version':1,'type':'doc','content':[{'type':'heading','attrs':{'level':1},"
                               "'content':[{'type':'text','text':'Plan'}]},{'type':'bulletList','content':["
                               "{'type':'listItem','content':[{'type':'paragraph','content':[{'type':'text',"
                               "'text':'one'}]}]},{'type':'listItem','content':[{'type':'paragraph','content':["
                               "{'type':'text','text':'two'}]}]}]},{'type':'blockCard','attrs':{'url':"
                               "'https://www.atlassian.com'}},{'type':'mediaSingle','attrs':{'layout':'center'},"
                               "'content':[{'type':'media','attrs':{'id':'4478e39c-cf9b-41d1-ba92-68589487cd75',"
                               "'type':'file','collection':'MediaServicesSample','alt':'moon.jpeg','width':225,"
                               "'height':225}}]},{'type':'paragraph','content':[{'type':'text','text':'Done'}]}]}"))
            << QStringLiteral("Plan one two https://www.atlassian.com Done");
        QTest::newRow("depth 99 is read") << nestedText(99, QStringLiteral("deep")) << QStringLiteral("deep");
        QTest::newRow("depth 100 is dropped") << nestedText(100, QStringLiteral("deep")) << QString();
    }
    void flattensDocuments()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(JiraClient::adfPlainText(value, 0), expected);
    }

private:
    std::pair<FetchResult, int> fetch(const QString& key, const std::optional<QString>& commentId = std::nullopt)
    {
        const QString site = m_service->baseURL();
        return awaitCompletion<FetchResult>([&](auto completion) {
            JiraClient::fetchSummary(clientContext(site, kEmail, kToken), key, commentId, completion);
        });
    }
};

QTEST_GUILESS_MAIN(TestJiraFetch)
#include "tst_jirafetch.moc"
