// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/LinkScanner.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
// The ASCII characters that end a URL run: the listed terminators and ASCII white space (tab to carriage
// return, space). A table keeps the run loop, which walks every character of every link, to one load.
constexpr std::array<bool, 128> asciiEndsURL = [] {
    std::array<bool, 128> table{};
    for (const char c : {'"', '\'', '<', '>', ')', ']', ' ', '\t', '\n', '\v', '\f', '\r'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool endsURL(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return asciiEndsURL[u];
    // \s in the Unicode-aware sense, as the regex engine reads it; every such character is in the BMP.
    return c.isSpace();
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Four UTF-16 units read as one 64-bit word, so that the loops below can test four characters in one step.
// Which lane holds which character depends on the byte order; the checks below treat all lanes alike.
constexpr quint64 lanes(char16_t u)
{
    return 0x0001'0001'0001'0001ULL * u;
}
constexpr quint64 highBits = lanes(0x8000);

quint64 fourAt(const QChar* chars)
{
    static_assert(sizeof(QChar) == 2);
    quint64 four;
    std::memcpy(&four, chars, sizeof four);
    return four;
}

// Whether every lane, its top bit left out, is at least least. With its top bit set, a lane stays at or
// above 0x8000 after taking least off exactly when the rest of it was at least least, and no lane borrows
// from the next. A lane with its top bit set may thus count as below, which only means "look closer".
bool allAtLeast(quint64 four, char16_t least)
{
    return (((four | highBits) - lanes(least)) & highBits) == highBits;
}

bool allAscii(quint64 four)
{
    return (four & lanes(0xff80)) == 0;
}

// Where c next occurs at or after from. The next few characters are looked at by hand: in markup and in
// short candidates the character is often near, and the set-up of Qt's vectorised search costs more than
// such a stretch. Beyond them the vectorised search takes over, for long texts without it.
qsizetype findChar(QStringView text, QChar c, qsizetype from)
{
    constexpr qsizetype byHand = 32;
    const qsizetype size = text.size();
    const qsizetype handEnd = std::min(size, from + byHand);
    const QChar* const chars = text.data();
    for (qsizetype i = from; i < handEnd; ++i) {
        if (chars[i] == c)
            return i;
    }
    return handEnd >= size ? -1 : text.indexOf(c, handEnd);
}

// Where the run of URL characters that begins at pos ends. Most characters of a link are lower-case
// letters and the like, between ']' and DEL, which end nothing; four of them at a time are checked in one
// step so that a copied text that is one long word costs little more than reading it.
qsizetype endOfURLRun(QStringView text, qsizetype pos)
{
    const qsizetype size = text.size();
    const QChar* const chars = text.data();
    while (pos < size) {
        if (size - pos >= 4) {
            const quint64 four = fourAt(chars + pos);
            if (allAscii(four) && allAtLeast(four, u']' + 1)) {
                pos += 4;
                continue;
            }
        }
        if (endsURL(chars[pos]))
            break;
        ++pos;
    }
    return pos;
}

// Where the next quote at or after pos is, or size. Everything from '(' up ends nothing here.
qsizetype endOfAttributeValue(QStringView text, qsizetype pos)
{
    const qsizetype size = text.size();
    const QChar* const chars = text.data();
    while (pos < size) {
        if (size - pos >= 4 && allAtLeast(fourAt(chars + pos), u'\'' + 1)) {
            pos += 4;
            continue;
        }
        if (isQuote(chars[pos]))
            break;
        ++pos;
    }
    return pos;
}

QStringList toStrings(const QList<QStringView>& slices)
{
    QStringList out;
    out.reserve(slices.size());
    for (const QStringView slice : slices)
        out.append(slice.toString());
    return out;
}
} // namespace

// Both scanners look for the punctuation in the middle of their pattern, which is far rarer in prose and
// markup than the letter h, and then check the letters before it. Each such character decides at most one
// possible match, so the matches come out in order of their starts, as the patterns find them; a match
// may not start before the end of the previous one.

void LinkScanner::appendURLs(QList<QStringView>& out, QStringView text)
{
    qsizetype from = 0; // where the next match may start
    qsizetype colon = 0;
    while ((colon = findChar(text, u':', colon)) >= 0) {
        qsizetype start = -1;
        if (colon - 5 >= from && LinkScanner::matchesAt(text, colon - 5, u"https"))
            start = colon - 5;
        else if (colon - 4 >= from && LinkScanner::matchesAt(text, colon - 4, u"http"))
            start = colon - 4;
        if (start < 0 || !LinkScanner::matchesAt(text, colon + 1, u"//")) {
            ++colon;
            continue;
        }
        const qsizetype runStart = colon + 3;
        const qsizetype end = endOfURLRun(text, runStart);
        if (end == runStart) {
            ++colon;
            continue;
        }
        out.append(text.sliced(start, end - start));
        from = colon = end;
    }
}

void LinkScanner::appendHrefs(QList<QStringView>& out, QStringView text)
{
    const qsizetype size = text.size();
    const QChar* const chars = text.data();
    qsizetype from = 0; // where the next match may start
    qsizetype equals = 0;
    while ((equals = findChar(text, u'=', equals)) >= 0) {
        const qsizetype start = equals - 4;
        qsizetype pos = equals + 1;
        if (start < from || !LinkScanner::matchesAt(text, start, u"href") || pos >= size || !isQuote(chars[pos])) {
            ++equals;
            continue;
        }
        const qsizetype valueStart = ++pos;
        pos = endOfAttributeValue(text, pos);
        if (pos == valueStart || pos >= size) {
            ++equals;
            continue;
        }
        out.append(text.sliced(valueStart, pos - valueStart));
        from = equals = pos + 1;
    }
}

void LinkScanner::appendURLs(QStringList& out, QStringView text)
{
    QList<QStringView> slices;
    appendURLs(slices, text);
    out += toStrings(slices);
}

void LinkScanner::appendHrefs(QStringList& out, QStringView text)
{
    QList<QStringView> slices;
    appendHrefs(slices, text);
    out += toStrings(slices);
}
