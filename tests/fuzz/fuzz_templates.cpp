// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering any template with any field values: style markers come only from the template and the spacing is
// tidy.
#include "core/Settings.h"
#include "enrichment/StyleMarkers.h"
#include "enrichment/Templates.h"
#include "platform/fake/MemoryDefaultsStore.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

qsizetype markerCount(const QString& text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) {
        return c == Enrichment::italicOpen || c == Enrichment::italicClose || c == Enrichment::boldOpen ||
               c == Enrichment::boldClose;
    });
}

// Markers come from the template alone: its style tags, and the italics around the comment's fields. The same
// template with a plain "x" for every value shows them all (no value is empty, so nothing closes up).
void checkMarkersFromTemplate(const QString& out, const QString& withPlainValues, const char* which)
{
    FuzzInput::check(markerCount(out) <= markerCount(withPlainValues), "no value adds a style marker",
                     QString::fromLatin1(which) + u' ' + withPlainValues + u'\n' + out);
}

void checkRendered(const QString& out, const char* which)
{
    FuzzInput::check(!out.contains(u"  "_s), "no run of spaces is left", QString::fromLatin1(which) + u' ' + out);
    FuzzInput::check(out.isEmpty() || (!isHorizontalSpace(out.front()) && !isHorizontalSpace(out.back())),
                     "no space or tab at either end", QString::fromLatin1(which) + u' ' + out);
    // The runs of the rendered text hold all of it, markers aside.
    QString joined;
    for (const Enrichment::StyledRun& run : Enrichment::attributedFromMarked(out))
        joined += run.text;
    FuzzInput::check(joined == Enrichment::stripStyleMarkers(out), "the styled runs hold the whole text",
                     QString::fromLatin1(which) + u' ' + out);
}

std::optional<QString> maybe(bool present, const QString& text)
{
    return present ? std::optional<QString>(text) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInput::startApplication(argc, argv);
    return 0;
}

// Input: one byte of flags (UTF-16 fields, a comment link, which optional values are there), then the
// template, key, type, summary, status, comment text and comment author.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput::Fields fields(data, size);
    const std::uint8_t flags = fields.byte();
    const bool utf16 = flags & 0x01;
    const bool isComment = flags & 0x02;
    const QString templ = fields.text(utf16);
    const QString key = fields.text(utf16);
    const QString type = fields.text(utf16);
    const QString summary = fields.text(utf16);
    const QString status = fields.text(utf16);
    const QString commentText = fields.text(utf16);
    const QString commentAuthor = fields.text(utf16);

    // The default emoji table, from a store with nothing in it.
    static MemoryDefaultsStore store;
    static const Settings settings(store);
    const QString jira = Enrichment::renderTemplate(
        settings, templ, key, maybe(flags & 0x04, type), summary, maybe(flags & 0x08, status), isComment,
        maybe(flags & 0x10, commentText), maybe(flags & 0x20, commentAuthor));
    checkRendered(jira, "jira");
    const QString x = u"x"_s;
    checkMarkersFromTemplate(jira, Enrichment::renderTemplate(settings, templ, x, x, x, x, isComment, x, x), "jira");
    const QString page = Enrichment::renderConfluenceTemplate(templ, summary, key, type, status);
    checkRendered(page, "confluence");
    checkMarkersFromTemplate(page, Enrichment::renderConfluenceTemplate(templ, x, x, x, x), "confluence");

    const QString snippet = Enrichment::commentSnippet(maybe(flags & 0x10, commentText));
    FuzzInput::check(snippet.isEmpty() || (snippet.startsWith(u'\u201C') && snippet.endsWith(u'\u201D')),
                     "a snippet stands in curly quotes", snippet);
    return 0;
}
