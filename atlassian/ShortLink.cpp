// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ShortLink.h"

namespace {
constexpr char16_t alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

// 64 bits are at most eleven characters of six bits.
constexpr qsizetype maxCodeLength = 11;

int sextet(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 26;
    if (u >= u'0' && u <= u'9')
        return u - u'0' + 52;
    if (u == u'_')
        return 62;
    if (u == u'-')
        return 63;
    return -1;
}
} // namespace

std::optional<quint64> ShortLink::pageId(QStringView code)
{
    while (!code.isEmpty() && code.back() == u'=')
        code.chop(1);
    if (code.isEmpty() || code.size() > maxCodeLength)
        return std::nullopt;
    // Base64 reads each group of bytes most significant bit first, and the bytes stand least significant
    // first: the byte at index n carries bits 8n to 8n+7 of the id.
    quint64 id = 0;
    qsizetype bit = 0; // bits of the code read so far
    for (const QChar c : code) {
        const int value = sextet(c);
        if (value < 0)
            return std::nullopt;
        for (int b = 5; b >= 0; --b, ++bit) {
            if (!(value >> b & 1))
                continue;
            const qsizetype byte = bit / 8;
            if (byte >= 8)
                return std::nullopt;
            id |= quint64{1} << (byte * 8 + (7 - bit % 8));
        }
    }
    if (id == 0)
        return std::nullopt;
    return id;
}

QString ShortLink::code(quint64 pageId)
{
    QString out;
    // The bits in Base64 order: byte by byte, least significant byte first, each from its top bit down.
    int value = 0;
    int filled = 0;
    for (int byte = 0; byte < 8; ++byte) {
        for (int b = 7; b >= 0; --b) {
            value = value << 1 | static_cast<int>(pageId >> (byte * 8 + b) & 1);
            if (++filled == 6) {
                out += QChar(alphabet[value]);
                value = filled = 0;
            }
        }
    }
    out += QChar(alphabet[value << (6 - filled)]);
    while (out.size() > 1 && out.back() == u'A')
        out.chop(1);
    return out;
}
