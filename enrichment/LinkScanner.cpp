// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/LinkScanner.h"

namespace {
bool endsURL(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        // The ASCII terminators, and ASCII white space (tab to carriage return, space).
        return u == '"' || u == '\'' || u == '<' || u == '>' || u == ')' || u == ']' || u == ' ' ||
               (u >= 0x09 && u <= 0x0d);
    }
    // \s in the Unicode-aware sense, as the regex engine reads it; every such character is in the BMP.
    return c.isSpace();
}

// Where needle (short, starting with its rarest-enough first letter) next occurs. Searching for the first
// letter uses Qt's vectorised character search, which a multi-character search in this Qt does not.
qsizetype findFrom(QStringView text, QStringView needle, qsizetype from)
{
    const QChar first = needle.front();
    while (true) {
        const qsizetype at = text.indexOf(first, from);
        if (at < 0)
            return -1;
        if (text.mid(at).startsWith(needle))
            return at;
        from = at + 1;
    }
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}
} // namespace

void LinkScanner::appendURLs(QStringList& out, QStringView text)
{
    const qsizetype size = text.size();
    qsizetype from = 0;
    while (true) {
        const qsizetype start = findFrom(text, u"http", from);
        if (start < 0)
            return;
        qsizetype pos = start + 4;
        if (pos < size && text[pos] == u's')
            ++pos;
        if (!text.mid(pos).startsWith(u"://")) {
            from = start + 1;
            continue;
        }
        pos += 3;
        const qsizetype runStart = pos;
        while (pos < size && !endsURL(text[pos]))
            ++pos;
        if (pos == runStart) {
            from = start + 1;
            continue;
        }
        out.append(text.mid(start, pos - start).toString());
        from = pos;
    }
}

void LinkScanner::appendHrefs(QStringList& out, QStringView text)
{
    const qsizetype size = text.size();
    qsizetype from = 0;
    while (true) {
        const qsizetype start = findFrom(text, u"href=", from);
        if (start < 0)
            return;
        qsizetype pos = start + 5;
        if (pos >= size || !isQuote(text[pos])) {
            from = start + 1;
            continue;
        }
        const qsizetype valueStart = ++pos;
        while (pos < size && !isQuote(text[pos]))
            ++pos;
        if (pos == valueStart || pos >= size) {
            from = start + 1;
            continue;
        }
        out.append(text.mid(valueStart, pos - valueStart).toString());
        from = pos + 1;
    }
}
