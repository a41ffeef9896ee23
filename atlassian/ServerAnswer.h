// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

struct HttpResponse;

// What the clients take from an answer beyond its JSON: text fit to show, and how long a rate limit lasts.
// Everything a server says ends up on the clipboard, in a notification or in the Preferences window, so no
// caller has to clean it again.
namespace ServerAnswer {
/// The text on one line: every line break and other vertical space (CR, LF, CR LF, VT, FF, NEL, U+2028,
/// U+2029) a space, the other C0 and C1 control characters (but tab) removed, and so are the bidirectional
/// embedding, override and isolate controls, which would reorder what follows them on the line.
QString cleanText(const QString& text);
/// The seconds of a "Retry-After" header that gives them as a number (not as a date), or nothing.
std::optional<qint64> retryAfterSeconds(const HttpResponse& response);
/// "<product> returned HTTP <status>", or for a 429 whose Retry-After gives seconds
/// "<product> returned HTTP 429 (rate limited, retry in N s)."
QString httpStatusError(const QString& product, const HttpResponse& response);
} // namespace ServerAnswer
