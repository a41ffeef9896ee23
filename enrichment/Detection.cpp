// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Detection.h"

#include "enrichment/LinkScanner.h"

#include "atlassian/SiteHost.h"
#include "atlassian/SiteLink.h"

#include "platform/Pasteboard.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <deque>

namespace {

// The clipboard's plain text and HTML, read once, and every candidate in the order collected, as a slice of
// them: the whole plain text trimmed (first, when there is plain text), the links in the plain text, the
// href values, the links in the HTML. Empty slices and repeats are left in, except repeats of the whole
// text; each caller drops the rest in its own way.
struct CollectedCandidates final {
    /// Collects the plain text's candidates, and the HTML's too unless told to leave them for later.
    explicit CollectedCandidates(Pasteboard& pasteboard, bool withHtml = true);
    CollectedCandidates(const CollectedCandidates&) = delete;
    CollectedCandidates& operator=(const CollectedCandidates&) = delete;

    /// Appends the HTML flavour's candidates, once.
    void addHtml();

    std::optional<QString> plain;
    std::optional<QString> html;
    QList<QStringView> slices;
    /// The hrefs that decoding changed, which the slices then point into; a deque never moves its strings.
    std::deque<QString> decodedHrefs;
    bool htmlAdded = false;

private:
    Pasteboard& m_pasteboard;
    void dropRepeatsOfWholeText(qsizetype from);
};

CollectedCandidates::CollectedCandidates(Pasteboard& pasteboard, bool withHtml) : m_pasteboard(pasteboard)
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

void CollectedCandidates::addHtml()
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

void CollectedCandidates::dropRepeatsOfWholeText(qsizetype from)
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

// Inserts the candidate and tells whether it was not there before.
bool insertedNew(QSet<QStringView>& set, QStringView candidate)
{
    const qsizetype before = set.size();
    set.insert(candidate);
    return set.size() != before;
}

// The last few candidates tried, to skip a repeat of one of them at the cost of a few comparisons.
class RecentCandidates final {
public:
    /// Remembers the candidate and tells whether it was not among the recent ones.
    bool insertedNew(QStringView candidate)
    {
        for (const QStringView seen : m_seen) {
            if (seen.size() == candidate.size() && seen == candidate)
                return false;
        }
        m_seen[m_next] = candidate;
        m_next = (m_next + 1) % m_seen.size();
        return true;
    }

private:
    std::array<QStringView, 8> m_seen{};
    std::size_t m_next = 0;
};
} // namespace

QStringList Enrichment::clipboardURLCandidates(Pasteboard& pasteboard)
{
    const CollectedCandidates collected(pasteboard);
    QStringList candidates;
    candidates.reserve(collected.slices.size());
    qsizetype next = 0;
    if (collected.plain) {
        // The whole text is shared with the clipboard's text rather than copied when nothing was trimmed.
        const QStringView wholeText = collected.slices.front();
        if (wholeText.isEmpty())
            ; // an empty or blank text is no candidate
        else if (wholeText.size() == collected.plain->size())
            candidates.append(*collected.plain);
        else
            candidates.append(wholeText.toString());
        next = 1;
    }
    // A set keeps this linear: rich text copied from a long page carries thousands of repeated links. The
    // whole plain text, which may be megabytes long, is not hashed: collection already dropped its repeats.
    QSet<QStringView> seen;
    seen.reserve(collected.slices.size() - next);
    for (qsizetype i = next; i < collected.slices.size(); ++i) {
        const QStringView candidate = collected.slices.at(i);
        if (!candidate.isEmpty() && insertedNew(seen, candidate))
            candidates.append(candidate.toString());
    }
    return candidates;
}

std::optional<Enrichment::ListedLink> Enrichment::detectRefOnSites(Pasteboard& pasteboard, const QStringList& sites,
                                                                   const QString& accountBaseURL)
{
    // The recognisers are pure functions of the candidate and the site, so a repeat cannot be recognised
    // where its first occurrence was not, and an empty candidate is recognised by none: walking every
    // collected slice finds the same first hit as walking the distinct candidates. The sites are read once,
    // and a link of another host, or a text that is no link, is turned down after a look at a few of its
    // characters, without a copy, a hash or a URL parser: a copied web page carries hundreds of thousands
    // of links, and this runs on the main thread.
    //
    // The HTML flavour is read only when no plain-text candidate is a Jira or Confluence link: those come
    // first and the first hit wins, and reading rich text from another program is the costliest step.
    QList<std::pair<qsizetype, SiteHost::Site>> parsed;
    for (qsizetype index = 0; index < sites.size(); ++index) {
        if (std::optional<SiteHost::Site> site = SiteHost::parse(sites.at(index)))
            parsed.append({index, std::move(*site)});
    }
    CollectedCandidates collected(pasteboard, false);
    RecentCandidates recent;
    for (qsizetype i = 0; !parsed.isEmpty(); ++i) {
        if (i == collected.slices.size()) {
            if (collected.htmlAdded)
                break;
            collected.addHtml();
            if (i == collected.slices.size())
                break;
        }
        // Both recognisers want a link on a site. A copied page repeats its links to the site in every
        // row (its navigation, its space): one just tried is not tried again. A set of all of them would
        // cost more in hashing than the recognisers cost for the distinct ones.
        const QStringView candidate = collected.slices.at(i);
        const auto onSite = [candidate](const auto& site) { return SiteLink::isOnSite(candidate, site.second); };
        const auto site = std::find_if(parsed.cbegin(), parsed.cend(), onSite);
        if (site == parsed.cend() || !recent.insertedNew(candidate))
            continue;
        // A host is one site's only; the first site with this host is the link's.
        if (std::optional<JiraRef> jira = JiraClient::extractRef(candidate, site->second))
            return ListedLink{DetectedRef{std::move(*jira)}, site->first};
        if (std::optional<ConfluenceRef> page = ConfluenceClient::extractRef(candidate, site->second))
            return ListedLink{DetectedRef{std::move(*page)}, site->first};
    }

    const QString base = AccountClient::normalizedBase(accountBaseURL);
    if (base.isEmpty())
        return std::nullopt;
    collected.addHtml();
    for (const QStringView candidate : std::as_const(collected.slices)) {
        if (std::optional<AccountRef> account = AccountClient::extractRef(candidate, base))
            return ListedLink{DetectedRef{std::move(*account)}, 0};
    }
    return std::nullopt;
}
