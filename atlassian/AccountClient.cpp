// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/AccountClient.h"

#include "atlassian/SiteHost.h"

#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>

namespace {

constexpr qsizetype idLength = 24;

bool isAsciiHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// A character as the user sees it that is one ASCII hexadecimal digit: a digit with a combining mark
// on it is another character.
bool isHexCharacter(QStringView character)
{
    return character.size() == 1 && isAsciiHexDigit(character.front());
}

} // namespace

bool AccountClient::isAccountId(const QString& text)
{
    // Hex digits never join each other into one character, so counting UTF-16 units counts characters here.
    if (text.size() != idLength)
        return false;
    for (const QChar c : text) {
        if (!isAsciiHexDigit(c))
            return false;
    }
    return true;
}

QString AccountClient::normalizedBase(const QString& accountBaseURL)
{
    const QString base = accountBaseURL.trimmed();
    const QUrl url(base, QUrl::TolerantMode);
    // An ID link opens in a browser: a base of another scheme (javascript:, file:) makes no link.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        url.host().isEmpty())
        return {};
    return base.endsWith(u'/') ? base : base + u'/';
}

std::optional<AccountRef> AccountClient::extractRef(const QString& candidate, const QString& base)
{
    return extractRef(QStringView(candidate), base);
}

std::optional<AccountRef> AccountClient::extractRef(QStringView candidate, const QString& base)
{
    if (base.isEmpty())
        return std::nullopt;
    const QStringView trimmed = SiteHost::trimmed(candidate);
    QString id;
    if (trimmed.size() == idLength && std::all_of(trimmed.begin(), trimmed.end(), isAsciiHexDigit)) {
        id = trimmed.toString().toLower();
    } else {
        const std::optional<QString> fromURL = idFromURL(trimmed, base);
        if (!fromURL)
            return std::nullopt;
        id = *fromURL;
    }
    return AccountRef{id, base + id};
}

std::optional<QString> AccountClient::idFromURL(const QString& candidate, const QString& base)
{
    return idFromURL(QStringView(candidate), base);
}

std::optional<QString> AccountClient::idFromURL(QStringView candidate, const QString& base)
{
    if (base.isEmpty())
        return std::nullopt;
    const qsizetype at = SiteHost::indexOf(candidate, base);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + base.size();
    // Only the id and the character after it matter. Where those are ASCII, each is one character as the
    // user sees it (the base ends in "/", so nothing before joins the first); elsewhere a combining mark
    // may join a digit, and the characters are walked as the user sees them, over just that stretch.
    const QStringView window = candidate.sliced(start, std::min<qsizetype>(idLength + 2, candidate.size() - start));
    if (window.size() < idLength)
        return std::nullopt;
    if (std::all_of(window.begin(), window.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        if (!std::all_of(window.begin(), window.begin() + idLength, isAsciiHexDigit))
            return std::nullopt;
        if (window.size() > idLength && isAsciiHexDigit(window.at(idLength)))
            return std::nullopt;
        return window.first(idLength).toString().toLower();
    }

    const QString stretch = window.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stretch);
    qsizetype position = 0;
    for (qsizetype taken = 0; taken < idLength; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return std::nullopt;
        if (!isHexCharacter(QStringView(stretch).sliced(position, next - position)))
            return std::nullopt;
        position = next;
    }
    // The stretch takes in the character after the next one too, so the end of the next character is found
    // as in the whole text.
    const qsizetype after = finder.toNextBoundary();
    if (after > position && isHexCharacter(QStringView(stretch).sliced(position, after - position)))
        return std::nullopt;
    return stretch.first(position).toLower();
}
