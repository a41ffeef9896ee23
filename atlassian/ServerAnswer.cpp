// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ServerAnswer.h"

#include "platform/HttpClient.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>

namespace {
// Line breaks and other vertical space: a line feed, vertical tab, form feed, carriage return, next line, and
// the line and paragraph separators. Server text stays on one line wherever it lands: a break in a summary
// pasted into a terminal would run what follows it as a command.
bool isVerticalSpace(char16_t u)
{
    return (u >= 0x0a && u <= 0x0d) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isUnwanted(char16_t u)
{
    if (isVerticalSpace(u))
        return true;
    if (u < 0x20)
        return u != u'\t';
    return (u >= 0x7f && u <= 0x9f) || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
}

// Real delays are seconds to hours; a longer number is no delay a person waits for.
constexpr qsizetype maxRetryAfterDigits = 9;

std::optional<QByteArray> header(const HttpResponse& response, const char* name)
{
    for (const auto& [key, value] : response.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// An HTTP date in any of its three forms: "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
// "Sun Nov  6 08:49:37 1994", always in GMT.
std::optional<QDateTime> httpDate(const QByteArray& text)
{
    // The weekday is left out: it adds nothing, and a two-digit year would make it disagree with the date.
    QString date = QString::fromLatin1(text).simplified();
    const qsizetype comma = date.indexOf(u',');
    if (comma >= 0)
        date = date.sliced(comma + 1).trimmed();
    else
        date = date.section(u' ', 1);
    const QLocale c = QLocale::c();
    for (const QString& format : {QStringLiteral("dd MMM yyyy HH:mm:ss 'GMT'"),
                                  QStringLiteral("dd-MMM-yy HH:mm:ss 'GMT'"), QStringLiteral("MMM d HH:mm:ss yyyy")}) {
        QDateTime parsed = c.toDateTime(date, format);
        if (!parsed.isValid())
            continue;
        // Two-digit years are of this century.
        if (format.contains(QStringLiteral("-yy ")) && parsed.date().year() < 2000)
            parsed = parsed.addYears(100);
        parsed.setTimeZone(QTimeZone::utc());
        return parsed;
    }
    return std::nullopt;
}
} // namespace

QString ServerAnswer::cleanText(const QString& text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return isUnwanted(c.unicode()); });
    if (first == text.cend())
        return text;
    QString out;
    out.reserve(text.size());
    out.append(QStringView(text.cbegin(), first));
    for (auto it = first; it != text.cend(); ++it) {
        const char16_t u = it->unicode();
        // A carriage return and line feed are one break, and one space.
        if (u == u'\r' && it + 1 != text.cend() && it[1] == u'\n')
            continue;
        if (isVerticalSpace(u))
            out.append(u' ');
        else if (!isUnwanted(u))
            out.append(*it);
    }
    return out;
}

std::optional<qint64> ServerAnswer::retryAfterSeconds(const HttpResponse& response)
{
    const std::optional<QByteArray> value = header(response, "Retry-After");
    if (!value)
        return std::nullopt;
    const QByteArray text = value->trimmed();
    if (!text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (text.size() > maxRetryAfterDigits)
            return std::nullopt;
        return text.toLongLong();
    }
    // An HTTP date: the seconds until then, by the server's clock when the answer names it.
    const std::optional<QDateTime> until = httpDate(text);
    if (!until)
        return std::nullopt;
    const std::optional<QByteArray> dateHeader = header(response, "Date");
    const std::optional<QDateTime> sent = dateHeader ? httpDate(dateHeader->trimmed()) : std::nullopt;
    const QDateTime now = sent.value_or(QDateTime::currentDateTimeUtc());
    return std::max<qint64>(0, now.secsTo(*until));
}

std::optional<QString> ServerAnswer::reason(const HttpResponse& response)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    QStringList parts;
    const auto add = [&parts](const QJsonValue& value) {
        if (value.isString() && !value.toString().trimmed().isEmpty())
            parts.append(value.toString());
    };
    // Jira: {"errorMessages": ["…"], "errors": {"field": "…"}}
    for (const QJsonValue& message : object.value(QStringLiteral("errorMessages")).toArray())
        add(message);
    const QJsonValue errors = object.value(QStringLiteral("errors"));
    if (errors.isObject()) {
        const QJsonObject fields = errors.toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            add(it.value());
    }
    // Confluence: {"errors": [{"status": 404, "code": "NOT_FOUND", "title": "…", "detail": "…"}]}
    for (const QJsonValue& entry : errors.toArray()) {
        const QJsonObject one = entry.toObject();
        add(one.value(QStringLiteral("title")));
        add(one.value(QStringLiteral("detail")));
    }
    // The gateway: {"code": 401, "message": "…"}
    if (parts.isEmpty())
        add(object.value(QStringLiteral("message")));
    if (parts.isEmpty())
        return std::nullopt;
    // A part that only names the status ("Unauthorized", "Not Found") says nothing the status does not.
    static const QStringList phrases{QStringLiteral("bad request"),         QStringLiteral("unauthorized"),
                                     QStringLiteral("forbidden"),           QStringLiteral("not found"),
                                     QStringLiteral("too many requests"),   QStringLiteral("internal server error"),
                                     QStringLiteral("service unavailable"), QStringLiteral("bad gateway"),
                                     QStringLiteral("gateway timeout")};
    QStringList said;
    for (const QString& part : std::as_const(parts)) {
        QString one = cleanText(part).simplified();
        QString lower = one.toLower();
        if (lower.endsWith(u'.'))
            lower.chop(1);
        if (!one.isEmpty() && !phrases.contains(lower))
            said.append(one);
    }
    QString text = said.join(QStringLiteral("; "));
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() > maxReasonLength) {
        qsizetype cut = maxReasonLength;
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text = text.first(cut).trimmed() + QChar(0x2026);
    }
    return text;
}

bool ServerAnswer::isServerTrouble(int status)
{
    return status == 429 || (status >= 500 && status <= 599);
}

QString ServerAnswer::httpStatusError(const QString& product, const HttpResponse& response)
{
    const int status = response.statusCode.value_or(0);
    QString message = product + QStringLiteral(" returned HTTP ") + QString::number(status);
    const std::optional<qint64> seconds =
        status == 429 || status == 503 ? retryAfterSeconds(response) : std::optional<qint64>();
    if (seconds)
        message +=
            (status == 429 ? QStringLiteral(" (rate limited, retry in ") : QStringLiteral(" (unavailable, retry in ")) +
            QString::number(*seconds) + QStringLiteral(" s)");
    if (const std::optional<QString> said = reason(response))
        return message + QStringLiteral(": ") + *said;
    return seconds ? message + u'.' : message;
}
