// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The code of a Confluence short link ("/wiki/x/CODE", what the Share button copies) is the page id itself:
// its bytes, least significant first, in Base64 with "_" for "+" and "-" for "/", the trailing "A"s (zero
// bits) and "=" padding left off. Decoding it locally spares a request that would only redirect.
namespace ShortLink {
/// The page id a code stands for, or nothing when it is no code (another character, more than 64 bits,
/// or the id 0).
std::optional<quint64> pageId(QStringView code);
/// The code for a page id.
QString code(quint64 pageId);
} // namespace ShortLink
