// SPDX-License-Identifier: GPL-3.0-or-later
// The Jira and Confluence clients read any answer a server gives: each call completes exactly once, with a
// value or an error, never both and never neither.
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "platform/Platform.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ScriptedHttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString site = u"https://acme.atlassian.net"_s;

// One answer: a byte for the status (or a failure below HTTP), then the body.
HttpResponse response(FuzzInput::Fields& fields)
{
    static const int statuses[] = {200, 200, 200, 200, 200, 401, 403, 404, 429, 500, 301};
    const std::uint8_t status = fields.byte();
    HttpResponse out;
    if (status == 0xFF)
        out.transportError = u"Connection reset by peer"_s;
    else if (status == 0xFE)
        out.bodyCutOff = true;
    else
        out.statusCode = statuses[status % std::size(statuses)];
    out.body = fields.bytes();
    return out;
}

void installAnswers(QList<HttpResponse> responses)
{
    Platform::install<HttpClient>(std::make_unique<ScriptedHttpClient>(std::move(responses)));
}

void checkJira(const JiraClient::FetchResult& result)
{
    FuzzInput::check(result.summary.has_value() != result.error.has_value(), "a fetch gives a summary or an error",
                     result.error.value_or(u"(no error)"_s));
    if (result.error)
        FuzzInput::check(!result.type && !result.status && !result.commentText && !result.commentAuthor,
                         "a failed fetch carries nothing else");
    if (result.commentText)
        FuzzInput::check(!result.commentText->isEmpty(), "a comment text is never empty");
    if (result.commentAuthor)
        FuzzInput::check(!result.commentAuthor->isEmpty() && !result.commentAuthor->contains(u' '),
                         "a comment author is one word", *result.commentAuthor);
}

void checkDiscovery(const JiraClient::DiscoverResult& result)
{
    FuzzInput::check(result.resource.has_value() != result.error.has_value(), "discovery gives a resource or an error");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInput::startApplication(argc, argv);
    return 0;
}

// Input: one byte choosing the call (and whether the cloud ID is known), then the answers in the order the
// call asks for them, each a status byte and a body field.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput::Fields fields(data, size);
    const std::uint8_t choice = fields.byte();
    const bool cloudIdKnown = !(choice & 0x80);
    QVariantMap stored{{u"jiraBaseURL"_s, site}, {u"apiGatewayURL"_s, u"https://api.example.com"_s}};
    if (cloudIdKnown)
        stored.insert(u"jiraCloudId"_s, u"11111111-2222-3333-4444-555555555555"_s);
    FakePlatform platform(stored);

    QList<HttpResponse> answers;
    while (!fields.atEnd() && answers.size() < 3)
        answers.append(response(fields));
    installAnswers(answers);

    int completions = 0;
    switch (choice % 6) {
    case 0:
        checkDiscovery(JiraClient::discoverResource(site, u"token"_s));
        ++completions;
        break;
    case 1:
    case 2: {
        const std::optional<QString> commentId = choice % 6 == 2 ? std::optional<QString>(u"10001"_s) : std::nullopt;
        JiraClient::fetchSummary(u"ABC-1"_s, commentId, site, u"a@example.com"_s, u"token"_s,
                                 [&completions](const JiraClient::FetchResult& result) {
                                     ++completions;
                                     checkJira(result);
                                 });
        break;
    }
    case 3:
        ConfluenceClient::fetchPage(u"12345"_s, choice & 0x40, site, u"a@example.com"_s, u"token"_s,
                                    [&completions](const ConfluenceClient::ConfluenceFetchResult& result) {
                                        ++completions;
                                        FuzzInput::check(result.title.has_value() != result.error.has_value(),
                                                         "a page fetch gives a title or an error");
                                    });
        break;
    case 4: {
        checkDiscovery(JiraClient::probeToken(u"cloud"_s, u"a@example.com"_s, u"token"_s));
        const ConfluenceClient::ProbeResult probe =
            ConfluenceClient::probeToken(u"cloud"_s, u"a@example.com"_s, u"token"_s);
        FuzzInput::check(probe.ok != probe.error.has_value(), "a probe passes or says why not");
        ++completions;
        break;
    }
    case 5:
        // A document tree of any shape and depth flattens without running out of stack.
        for (const HttpResponse& answer : std::as_const(answers)) {
            const QJsonDocument document = QJsonDocument::fromJson(answer.body);
            JiraClient::adfPlainText(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
        }
        ++completions;
        break;
    }
    FuzzInput::check(completions == 1, "each call completes exactly once", QString::number(completions));
    QCoreApplication::sendPostedEvents();
    Platform::install<HttpClient>(nullptr);
    return 0;
}
