// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Detection.h"

#include "enrichment/LinkScanner.h"

#include "platform/Pasteboard.h"
#include "platform/Platform.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// \s is Unicode-aware, as in the engines these patterns come from: a link in text copied from a web page
// ends at a no-break space.
constexpr auto patternOptions = QRegularExpression::UseUnicodePropertiesOption;

// QRegularExpression checks the whole subject for valid UTF-16 before every match, which on a clipboard of
// several megabytes costs more than the scan. A lone surrogate is replaced once here instead (it stands for
// no character anyway), so the scans may skip that check. The text is shared, not copied, when it is valid.
QString withValidSurrogates(const QString& text)
{
    QString out = text;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

void appendMatches(QStringList& out, const QRegularExpression& re, const QString& text, int group)
{
    if (!re.isValid())
        return;
    const QString subject = withValidSurrogates(text);
    QRegularExpressionMatchIterator it = re.globalMatch(subject, 0, QRegularExpression::NormalMatch,
                                                        QRegularExpression::DontCheckSubjectStringMatchOption);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (group > match.lastCapturedIndex() || !match.hasCaptured(group))
            continue;
        out.append(match.captured(group));
    }
}

} // namespace

QStringList Enrichment::scanMatches(const QString& pattern, const QString& text, int group)
{
    QStringList out;
    appendMatches(out, QRegularExpression(pattern, patternOptions), text, group);
    return out;
}

QStringList Enrichment::clipboardURLCandidates()
{
    Pasteboard& pasteboard = Platform::get<Pasteboard>();
    QStringList collected;
    if (const std::optional<QString> plain = pasteboard.stringForType(PasteboardType::string)) {
        collected.append(plain->trimmed());
        LinkScanner::appendURLs(collected, *plain);
    }
    if (const std::optional<QString> html = pasteboard.stringForType(PasteboardType::html)) {
        LinkScanner::appendHrefs(collected, *html);
        LinkScanner::appendURLs(collected, *html);
    }

    // A set keeps this linear: rich text copied from a long page carries thousands of repeated links. The
    // whole plain text, which may be megabytes long, is compared directly instead of being hashed.
    QStringList candidates;
    QSet<QString> seen;
    seen.reserve(collected.size());
    const QString* first = nullptr;
    for (const QString& candidate : std::as_const(collected)) {
        if (candidate.isEmpty() || (first && candidate == *first) || seen.contains(candidate))
            continue;
        if (first)
            seen.insert(candidate);
        else
            first = &candidate;
        candidates.append(candidate);
    }
    return candidates;
}

std::optional<Enrichment::DetectedRef> Enrichment::detectRef(const QString& baseURL)
{
    const QStringList candidates = clipboardURLCandidates();
    for (const QString& candidate : candidates) {
        if (std::optional<JiraRef> jira = JiraClient::extractRef(candidate, baseURL))
            return DetectedRef{std::move(*jira)};
        if (std::optional<ConfluenceRef> page = ConfluenceClient::extractRef(candidate, baseURL))
            return DetectedRef{std::move(*page)};
    }
    const QString base = AccountClient::normalizedBase();
    if (base.isEmpty())
        return std::nullopt;
    for (const QString& candidate : candidates) {
        if (std::optional<AccountRef> account = AccountClient::extractRef(candidate, base))
            return DetectedRef{std::move(*account)};
    }
    return std::nullopt;
}
