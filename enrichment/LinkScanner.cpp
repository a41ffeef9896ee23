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

// Where the next quote like the one that opened the value is, at or after pos, or size. Everything from '(' up
// ends nothing here.
qsizetype endOfAttributeValue(QStringView text, qsizetype pos, QChar quote)
{
    const qsizetype size = text.size();
    const QChar* const chars = text.data();
    while (pos < size) {
        if (size - pos >= 4 && allAtLeast(fourAt(chars + pos), u'\'' + 1)) {
            pos += 4;
            continue;
        }
        if (chars[pos] == quote)
            break;
        ++pos;
    }
    return pos;
}

// Whether the scheme's letters stand at at, in any case.
bool matchesLowerAt(QStringView text, qsizetype at, QStringView lower)
{
    if (text.size() - at < lower.size())
        return false;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        char16_t c = text.at(at + i).unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != lower.at(i).unicode())
            return false;
    }
    return true;
}

// Whether a link that starts after c is glued to a word or to another scheme ("git+https:", "view-source:https:",
// "xhttps:", "…//https:"): a browser reads such text as another link, or as none. Only white space and the marks
// that set a link apart in prose, lists and markup stand before one.
bool isGlued(QChar c)
{
    static constexpr QStringView apart = u"\"'<>()[]{}|,;*`";
    return !c.isSpace() && !apart.contains(c);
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
        if (colon - 5 >= from && matchesLowerAt(text, colon - 5, u"https"))
            start = colon - 5;
        else if (colon - 4 >= from && matchesLowerAt(text, colon - 4, u"http"))
            start = colon - 4;
        if (start < 0 || !LinkScanner::matchesAt(text, colon + 1, u"//") ||
            (start > 0 && isGlued(text.at(start - 1)))) {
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
        const QChar quote = chars[pos];
        const qsizetype valueStart = ++pos;
        pos = endOfAttributeValue(text, pos, quote);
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

namespace {
// The references an href of a copied page holds in practice, and the ones that stand for what a link is
// made of; a reference of any other name is turned down rather than read as text.
struct NamedReference {
    QStringView name;
    char16_t character;
};
constexpr NamedReference namedReferences[] = {
    {u"amp", u'&'},    {u"lt", u'<'},     {u"gt", u'>'},     {u"quot", u'"'},   {u"apos", u'\''},  {u"AMP", u'&'},
    {u"LT", u'<'},     {u"GT", u'>'},     {u"QUOT", u'"'},   {u"nbsp", 0xA0},   {u"Tab", u'\t'},   {u"NewLine", u'\n'},
    {u"sol", u'/'},    {u"bsol", u'\\'},  {u"period", u'.'}, {u"colon", u':'},  {u"quest", u'?'},  {u"num", u'#'},
    {u"percnt", u'%'}, {u"equals", u'='}, {u"lowbar", u'_'}, {u"commat", u'@'}, {u"excl", u'!'},   {u"dollar", u'$'},
    {u"lpar", u'('},   {u"rpar", u')'},   {u"ast", u'*'},    {u"plus", u'+'},   {u"comma", u','},  {u"semi", u';'},
    {u"lsqb", u'['},   {u"rsqb", u']'},   {u"lbrack", u'['}, {u"rbrack", u']'}, {u"lcub", u'{'},   {u"rcub", u'}'},
    {u"verbar", u'|'}, {u"vert", u'|'},   {u"Hat", u'^'},    {u"grave", u'`'},  {u"dash", 0x2010}, {u"hyphen", 0x2010},
};

// The names a browser also reads without the closing ";" (the HTML standard's legacy references).
constexpr QStringView legacyNames[] = {
    u"AElig",  u"AMP",    u"Aacute", u"Acirc",  u"Agrave", u"Aring",  u"Atilde", u"Auml",  u"COPY",   u"Ccedil",
    u"ETH",    u"Eacute", u"Ecirc",  u"Egrave", u"Euml",   u"GT",     u"Iacute", u"Icirc", u"Igrave", u"Iuml",
    u"LT",     u"Ntilde", u"Oacute", u"Ocirc",  u"Ograve", u"Oslash", u"Otilde", u"Ouml",  u"QUOT",   u"REG",
    u"THORN",  u"Uacute", u"Ucirc",  u"Ugrave", u"Uuml",   u"Yacute", u"aacute", u"acirc", u"acute",  u"aelig",
    u"agrave", u"amp",    u"aring",  u"atilde", u"auml",   u"brvbar", u"ccedil", u"cedil", u"cent",   u"copy",
    u"curren", u"deg",    u"divide", u"eacute", u"ecirc",  u"egrave", u"eth",    u"euml",  u"frac12", u"frac14",
    u"frac34", u"gt",     u"iacute", u"icirc",  u"iexcl",  u"igrave", u"iquest", u"iuml",  u"laquo",  u"lt",
    u"macr",   u"micro",  u"middot", u"nbsp",   u"not",    u"ntilde", u"oacute", u"ocirc", u"ograve", u"ordf",
    u"ordm",   u"oslash", u"otilde", u"ouml",   u"para",   u"plusmn", u"pound",  u"quot",  u"raquo",  u"reg",
    u"sect",   u"shy",    u"sup1",   u"sup2",   u"sup3",   u"szlig",  u"thorn",  u"times", u"uacute", u"ucirc",
    u"ugrave", u"uml",    u"uuml",   u"yacute", u"yen",    u"yuml",
};

std::optional<char16_t> namedCharacter(QStringView name)
{
    for (const NamedReference& reference : namedReferences) {
        if (reference.name == name)
            return reference.character;
    }
    return std::nullopt;
}

bool isAsciiAlphanumeric(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A numeric reference's code point as the HTML standard maps it; nothing for the ones it maps through
// windows-1252 (0x80 to 0x9F), which no link of ours holds.
std::optional<char32_t> numericCharacter(quint64 value)
{
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return U'\uFFFD';
    if (value >= 0x80 && value <= 0x9F)
        return std::nullopt;
    return static_cast<char32_t>(value);
}
} // namespace

std::optional<QString> LinkScanner::hrefValue(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    const qsizetype size = raw.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = raw.at(i);
        if (c != u'&') {
            out.append(c);
            continue;
        }
        qsizetype end = i + 1;
        if (end < size && raw.at(end) == u'#') {
            ++end;
            const bool hex = end < size && (raw.at(end) == u'x' || raw.at(end) == u'X');
            if (hex)
                ++end;
            const qsizetype digitsStart = end;
            quint64 value = 0;
            while (end < size && (hex ? std::isxdigit(raw.at(end).toLatin1()) != 0 && raw.at(end).unicode() < 0x80
                                      : raw.at(end) >= u'0' && raw.at(end) <= u'9')) {
                const char16_t u = raw.at(end).unicode();
                const quint64 digit = u <= u'9' ? u - u'0' : (u | 0x20) - u'a' + 10;
                value = std::min<quint64>(value * (hex ? 16 : 10) + digit, 0x110000);
                ++end;
            }
            if (end == digitsStart) {
                out.append(c); // "&#" with no digits is text
                continue;
            }
            const std::optional<char32_t> character = numericCharacter(value);
            if (!character)
                return std::nullopt;
            out.append(QString::fromUcs4(&*character, 1));
            i = end < size && raw.at(end) == u';' ? end : end - 1;
            continue;
        }
        while (end < size && isAsciiAlphanumeric(raw.at(end)))
            ++end;
        const QStringView name = raw.sliced(i + 1, end - i - 1);
        if (name.isEmpty()) {
            out.append(c);
            continue;
        }
        if (end < size && raw.at(end) == u';') {
            const std::optional<char16_t> character = namedCharacter(name);
            if (!character)
                return std::nullopt;
            out.append(QChar(*character));
            i = end;
            continue;
        }
        // Without ";", a legacy name is a reference unless a letter, a digit or "=" follows it in the value.
        bool legacy = false;
        for (const QStringView known : legacyNames) {
            if (!name.startsWith(known))
                continue;
            if (name.size() == known.size() && !(end < size && raw.at(end) == u'='))
                legacy = true;
        }
        if (!legacy) {
            out.append(c);
            continue;
        }
        const std::optional<char16_t> character = namedCharacter(name);
        if (!character)
            return std::nullopt;
        out.append(QChar(*character));
        i = end - 1;
    }
    // The address parser drops every tab and line break of the decoded value, "&#9;" and "&NewLine;" included.
    out.removeIf([](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; });
    return out;
}
