// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/WikiMarkup.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// The text between "{code…}" or "{noformat…}" and its closing tag, which the markup shows as it stands.
struct Piece {
    QString text;
    bool verbatim = false;
};

QList<Piece> splitVerbatim(const QString& markup)
{
    static const QRegularExpression open(QStringLiteral("\\{(code|noformat)(?::[^}]*)?\\}"));
    QList<Piece> pieces;
    qsizetype at = 0;
    while (at < markup.size()) {
        const QRegularExpressionMatch start = open.match(markup, at);
        if (!start.hasMatch()) {
            pieces.append({markup.sliced(at), false});
            break;
        }
        pieces.append({markup.sliced(at, start.capturedStart() - at), false});
        const QString close = u'{' + start.captured(1) + u'}';
        const qsizetype end = markup.indexOf(close, start.capturedEnd());
        if (end < 0) {
            pieces.append({markup.sliced(start.capturedEnd()), true});
            break;
        }
        pieces.append({markup.sliced(start.capturedEnd(), end - start.capturedEnd()), true});
        at = end + close.size();
    }
    return pieces;
}

QString readMarked(const QString& text)
{
    QString out = text;
    // Forced line breaks first: their second backslash escapes nothing.
    out.replace(QStringLiteral("\\\\"), QStringLiteral(" "));
    // Escaped characters stand for themselves; they are held aside so no rule below reads them as marks.
    QStringList escaped;
    static const QRegularExpression escape(QStringLiteral("\\\\([^\\\\\\s])"));
    for (QRegularExpressionMatch m = escape.match(out); m.hasMatch(); m = escape.match(out, m.capturedStart() + 1)) {
        escaped.append(m.captured(1));
        out.replace(m.capturedStart(), m.capturedLength(), QChar(static_cast<char16_t>(0xE000 + escaped.size() - 1)));
    }
    // Each line's block marker: headings, quotes, list items; table bars.
    static const QRegularExpression block(QStringLiteral("(?m)^\\s*(?:h[1-6]\\.|bq\\.|[*#-]+(?=\\s))\\s*"));
    out.replace(block, QString());
    out.replace(QStringLiteral("||"), QStringLiteral(" ")).replace(u'|', u'\x01');
    // Macros without text of their own, and images.
    static const QRegularExpression macro(QStringLiteral("\\{(?:quote|color|panel|section|column)(?::[^}]*)?\\}"));
    out.replace(macro, QStringLiteral(" "));
    static const QRegularExpression image(QStringLiteral("![^!\\s][^!\\n]*!"));
    out.replace(image, QString());
    // Links and mentions.
    static const QRegularExpression mention(QStringLiteral("\\[~(?:accountid:)?([^\\]\\s]+)\\]"));
    out.replace(mention, QStringLiteral("@\\1"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]\\x01]*)\\x01([^\\]]*)\\]"));
    out.replace(link, QStringLiteral("\\1"));
    static const QRegularExpression bare(QStringLiteral("\\[((?:https?|mailto|file):[^\\]]*)\\]"));
    out.replace(bare, QStringLiteral("\\1"));
    out.replace(u'\x01', u' ');
    static const QRegularExpression monospace(QStringLiteral("\\{\\{(.*?)\\}\\}"));
    out.replace(monospace, QStringLiteral("\\1"));
    // Marks around words: the mark touches the word on the inside and stands apart from letters outside.
    static const QRegularExpression marks(
        QStringLiteral("(^|[^\\w])(\\?\\?|[*_+^~-])(?=\\S)(.+?)(?<=\\S)\\2(?=$|[^\\w])"));
    for (int pass = 0; pass < 3; ++pass) {
        const QString before = out;
        out.replace(marks, QStringLiteral("\\1\\3"));
        if (out == before)
            break;
    }
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out.at(i).unicode();
        if (u >= 0xE000 && u < 0xE000 + escaped.size()) {
            const QString held = escaped.at(u - 0xE000);
            out.replace(i, 1, held);
            i += held.size() - 1;
        }
    }
    return out;
}
} // namespace

QString WikiMarkup::plainText(const QString& markup)
{
    QString out;
    for (const Piece& piece : splitVerbatim(markup))
        out += u' ' + (piece.verbatim ? piece.text : readMarked(piece.text)) + u' ';
    return out.simplified();
}
