// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/RtfWriter.h"

namespace {

void appendUnicodeEscape(QByteArray& out, char16_t unit)
{
    // RTF reads the parameter of \u as a signed 16-bit number; "?" is the one-character fallback (\uc1).
    out += "\\u";
    out += QByteArray::number(static_cast<qint16>(unit));
    out += '?';
}

// The target of a HYPERLINK field sits between double quotes in the field instruction. A quote, or a
// backslash (which field codes read as an escape), would end or bend it, so both are percent-encoded:
// the URL means the same and the instruction keeps its shape. Spaces are encoded for the same reason.
QString fieldTarget(const QString& link)
{
    QString out;
    out.reserve(link.size());
    for (const QChar c : link) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("%22");
            break;
        case u'\\':
            out += QStringLiteral("%5C");
            break;
        case u' ':
            out += QStringLiteral("%20");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QByteArray RtfWriter::escapeText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        switch (u) {
        case u'\\':
            out += "\\\\";
            break;
        case u'{':
            out += "\\{";
            break;
        case u'}':
            out += "\\}";
            break;
        case u'\r':
            // CR LF is one line break.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += "\\line ";
            break;
        case u'\n':
        case u'\u2028':
            out += "\\line ";
            break;
        case u'\t':
            out += "\\tab ";
            break;
        default:
            if (u >= 0x20 && u <= 0x7E)
                out += static_cast<char>(u);
            else
                appendUnicodeEscape(out, u);
        }
    }
    return out;
}

namespace {
// Colour 1 of the table: the blue word processors give their hyperlinks (#0563C1).
constexpr char colourTable[] = "{\\colortbl;\\red5\\green99\\blue193;}";

void appendRuns(QByteArray& out, const QList<Enrichment::StyledRun>& runs)
{
    // Each styled run is a group of its own, so its style ends with it; an unstyled run sets nothing and takes
    // the style of the text it is pasted into.
    for (const Enrichment::StyledRun& run : runs) {
        if (!run.italic && !run.bold) {
            out += RtfWriter::escapeText(run.text);
            continue;
        }
        out += '{';
        if (run.italic)
            out += "\\i";
        if (run.bold)
            out += "\\b";
        out += ' ';
        out += RtfWriter::escapeText(run.text);
        out += '}';
    }
}

void appendLine(QByteArray& out, const RtfWriter::Line& line)
{
    if (!line.link) {
        appendRuns(out, line.runs);
        return;
    }
    out += "{\\field{\\*\\fldinst{HYPERLINK \"";
    out += RtfWriter::escapeText(fieldTarget(*line.link));
    out += "\"}}{\\fldrslt{\\ul\\cf1 ";
    appendRuns(out, line.runs);
    out += "}}}";
}
} // namespace

QByteArray RtfWriter::document(const QList<Enrichment::StyledRun>& runs, const std::optional<QString>& link)
{
    return document(QList<Line>{Line{runs, link}});
}

QByteArray RtfWriter::document(const QList<Line>& lines)
{
    // No \deff, font table, \plain or \fs: each would set the text in a font or size of its own.
    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\uc1";
    out += colourTable;
    out += '\n';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\\line ";
        appendLine(out, lines.at(i));
    }
    out += "}";
    return out;
}
