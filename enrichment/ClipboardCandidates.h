// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <deque>
#include <optional>

class Pasteboard;

namespace Enrichment {
// The clipboard's plain text and HTML, read once, and every candidate in the order collected, as a slice of
// them: the whole plain text trimmed (first, when there is plain text), the links in the plain text, the
// href values, the links in the HTML. Empty slices and repeats are left in, except repeats of the whole
// text; each caller drops the rest in its own way.
struct ClipboardCandidates final {
    /// Collects the plain text's candidates, and the HTML's too unless told to leave them for later.
    explicit ClipboardCandidates(Pasteboard& pasteboard, bool withHtml = true);
    ClipboardCandidates(const ClipboardCandidates&) = delete;
    ClipboardCandidates& operator=(const ClipboardCandidates&) = delete;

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
} // namespace Enrichment
