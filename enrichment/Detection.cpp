// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Detection.h"

#include "enrichment/ClipboardCandidates.h"

#include "atlassian/SiteHost.h"
#include "atlassian/SiteLink.h"

#include "platform/Pasteboard.h"

#include <algorithm>
#include <array>

namespace {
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
    ClipboardCandidates collected(pasteboard, false);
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
