// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

struct HttpResponse;

// What the clients take from an answer beyond its JSON: text fit to show, the server's own reason for a
// refusal, and how long a rate limit or an outage lasts. Everything a server says ends up on the clipboard,
// in a notification or in the Preferences window, so no caller has to clean it again.
namespace ServerAnswer {
/// The most characters of the server's reason a message carries.
inline constexpr qsizetype maxReasonLength = 120;

/// The text on one line: every line break and other vertical space (CR, LF, CR LF, VT, FF, NEL, U+2028,
/// U+2029) a space, the other C0 and C1 control characters (but tab) removed, and so are the bidirectional
/// embedding, override and isolate controls, which would reorder what follows them on the line.
QString cleanText(const QString& text);
/// The seconds a "Retry-After" header asks for, given as a number or as an HTTP date (counted from the
/// answer's own "Date", else from now); nothing when there is none or it is neither.
std::optional<qint64> retryAfterSeconds(const HttpResponse& response);
/// The server's own words for a refusal, from the error bodies Jira ("errorMessages", "errors"), Confluence
/// ("errors" with "title" and "detail") and the gateway ("message") write: cleaned, on one line without
/// controls, cut at about maxReasonLength characters; nothing when the body holds none.
std::optional<QString> reason(const HttpResponse& response);
/// "<product> returned HTTP <status>", for a 429 or 503 whose Retry-After can be read with
/// " (rate limited, retry in N s)" or " (unavailable, retry in N s)", then ": " and the server's reason when it
/// gives one, else "." after the parenthesis.
QString httpStatusError(const QString& product, const HttpResponse& response);
/// Whether the status says the server is busy or failing (429, 5xx), which never says anything of the token.
bool isServerTrouble(int status);
} // namespace ServerAnswer
