// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/AccountClient.h"

#include <QTextBoundaryFinder>
#include <QUrl>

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
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return {};
    return base.endsWith(u'/') ? base : base + u'/';
}

std::optional<AccountRef> AccountClient::extractRef(const QString& candidate, const QString& base)
{
    if (base.isEmpty())
        return std::nullopt;
    const QString trimmed = candidate.trimmed();
    QString id;
    if (isAccountId(trimmed)) {
        id = trimmed.toLower();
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
    if (base.isEmpty())
        return std::nullopt;
    const qsizetype at = candidate.indexOf(base);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + base.size();

    // Walk the characters after the base as the user sees them.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, candidate);
    finder.setPosition(start);
    qsizetype position = start;
    for (qsizetype taken = 0; taken < idLength; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return std::nullopt;
        if (!isHexCharacter(QStringView(candidate).sliced(position, next - position)))
            return std::nullopt;
        position = next;
    }
    const qsizetype after = finder.toNextBoundary();
    if (after >= 0 && isHexCharacter(QStringView(candidate).sliced(position, after - position)))
        return std::nullopt;
    return candidate.mid(start, position - start).toLower();
}
