// SPDX-License-Identifier: GPL-3.0-or-later
// The Jira and Confluence clients read any answer a server gives: each call completes exactly once, with a
// value or an error, never both and never neither.
#include "atlassian/ClientContext.h"
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "tests/fuzz/FuzzInput.h"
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

// Text from a server reaches the clipboard and notifications: no control characters but tab and line feed,
// and nothing that reorders the rest of the line.
void checkClean(const std::optional<QString>& text, const char* what)
{
    if (!text)
        return;
    for (const QChar c : *text) {
        const char16_t u = c.unicode();
        const bool control = (u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7F && u <= 0x9F);
        const bool reordering = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        FuzzInput::check(!control && !reordering, what, QString::number(u, 16));
    }
}

void checkJira(const JiraClient::FetchResult& result)
{
    checkClean(result.summary, "a summary is clean text");
    checkClean(result.type, "a type is clean text");
    checkClean(result.status, "a status is clean text");
    checkClean(result.commentText, "a comment is clean text");
    checkClean(result.commentAuthor, "a comment author is clean text");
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

    QList<HttpResponse> answers;
    while (!fields.atEnd() && answers.size() < 3)
        answers.append(response(fields));
    ScriptedHttpClient http(answers);
    ClientContext context;
    context.http = &http;
    context.gateway = u"https://api.example.com"_s;
    context.site = site;
    context.email = u"a@example.com"_s;
    context.token = u"token"_s;
    if (cloudIdKnown)
        context.cloudId = u"11111111-2222-3333-4444-555555555555"_s;

    int completions = 0;
    switch (choice % 6) {
    case 0:
        checkDiscovery(JiraClient::discoverResource(context));
        ++completions;
        break;
    case 1:
    case 2: {
        const std::optional<QString> commentId = choice % 6 == 2 ? std::optional<QString>(u"10001"_s) : std::nullopt;
        JiraClient::fetchSummary(context, u"ABC-1"_s, commentId, [&completions](const JiraClient::FetchResult& result) {
            ++completions;
            checkJira(result);
        });
        break;
    }
    case 3:
        ConfluenceClient::fetchPage(context, u"12345"_s, choice & 0x40,
                                    [&completions](const ConfluenceClient::ConfluenceFetchResult& result) {
                                        ++completions;
                                        FuzzInput::check(result.title.has_value() != result.error.has_value(),
                                                         "a page fetch gives a title or an error");
                                        checkClean(result.title, "a page title is clean text");
                                    });
        break;
    case 4: {
        context.cloudId = u"cloud"_s;
        checkDiscovery(JiraClient::probeToken(context));
        const ConfluenceClient::ProbeResult probe = ConfluenceClient::probeToken(context);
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
    return 0;
}
