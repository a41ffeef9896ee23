// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/ClipboardCandidates.h"

#include "enrichment/LinkScanner.h"

#include "platform/Pasteboard.h"

#include <algorithm>

using Enrichment::ClipboardCandidates;

ClipboardCandidates::ClipboardCandidates(Pasteboard& pasteboard, bool withHtml) : m_pasteboard(pasteboard)
{
    plain = m_pasteboard.stringForType(PasteboardType::string);
    if (plain) {
        slices.append(QStringView(*plain).trimmed());
        LinkScanner::appendURLs(slices, *plain);
        dropRepeatsOfWholeText(1);
    }
    if (withHtml)
        addHtml();
}

void ClipboardCandidates::addHtml()
{
    if (htmlAdded)
        return;
    htmlAdded = true;
    html = m_pasteboard.stringForType(PasteboardType::html);
    if (!html)
        return;
    const qsizetype from = slices.size();
    LinkScanner::appendHrefs(slices, *html);
    // Where each href stands in the HTML, in order, before decoding points some of them elsewhere.
    const QChar* const htmlStart = html->constData();
    QList<std::pair<qsizetype, qsizetype>> hrefRanges;
    hrefRanges.reserve(slices.size() - from);
    for (qsizetype i = from; i < slices.size(); ++i)
        hrefRanges.append({slices.at(i).data() - htmlStart, slices.at(i).data() - htmlStart + slices.at(i).size()});
    // An href is read as a browser reads it; most hold nothing to decode and stay slices of the HTML.
    for (qsizetype i = from; i < slices.size(); ++i) {
        QStringView& href = slices[i];
        if (!std::any_of(href.begin(), href.end(),
                         [](QChar c) { return c == u'&' || c == u'\t' || c == u'\n' || c == u'\r'; }))
            continue;
        const std::optional<QString> value = LinkScanner::hrefValue(href);
        if (!value) {
            href = QStringView();
            continue;
        }
        decodedHrefs.push_back(*value);
        href = decodedHrefs.back();
    }
    // A link written inside an href is part of that href, which a browser opens as a whole: only the links of
    // the rest of the HTML (its text, other attributes) are candidates of their own.
    const qsizetype urlsFrom = slices.size();
    LinkScanner::appendURLs(slices, *html);
    qsizetype range = 0;
    qsizetype kept = urlsFrom;
    for (qsizetype i = urlsFrom; i < slices.size(); ++i) {
        const qsizetype at = slices.at(i).data() - htmlStart;
        while (range < hrefRanges.size() && hrefRanges.at(range).second <= at)
            ++range;
        if (range < hrefRanges.size() && hrefRanges.at(range).first <= at)
            continue;
        slices[kept++] = slices.at(i);
    }
    slices.resize(kept);
    dropRepeatsOfWholeText(std::max<qsizetype>(from, 1));
}

void ClipboardCandidates::dropRepeatsOfWholeText(qsizetype from)
{
    if (!plain || from >= slices.size())
        return;
    // A copied link is also the one link found in it, and rich text repeats it in an href. Dropping the
    // repeats of the whole text here keeps a text of megabytes that is one long word from being hashed or
    // searched twice; comparing lengths first keeps this to one step for every other candidate.
    const QStringView wholeText = slices.front();
    const auto repeatsWholeText = [wholeText](QStringView slice) {
        return slice.size() == wholeText.size() && slice == wholeText;
    };
    slices.erase(std::remove_if(slices.begin() + from, slices.end(), repeatsWholeText), slices.end());
}
