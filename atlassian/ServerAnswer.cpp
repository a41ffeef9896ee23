// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ServerAnswer.h"

#include "platform/HttpClient.h"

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
    for (const auto& [name, value] : response.headers) {
        if (name.compare("Retry-After", Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray seconds = value.trimmed();
        if (seconds.isEmpty() || seconds.size() > maxRetryAfterDigits ||
            !std::all_of(seconds.cbegin(), seconds.cend(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return seconds.toLongLong();
    }
    return std::nullopt;
}

QString ServerAnswer::httpStatusError(const QString& product, const HttpResponse& response)
{
    const int status = response.statusCode.value_or(0);
    const QString message = product + QStringLiteral(" returned HTTP ") + QString::number(status);
    if (status != 429)
        return message;
    const std::optional<qint64> seconds = retryAfterSeconds(response);
    if (!seconds)
        return message;
    return message + QStringLiteral(" (rate limited, retry in ") + QString::number(*seconds) + QStringLiteral(" s).");
}
