// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Detection.h"

#include "platform/Pasteboard.h"
#include "platform/Platform.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// \s is Unicode-aware, as in the engines these patterns come from: a link in text copied from a web page
// ends at a no-break space.
constexpr auto patternOptions = QRegularExpression::UseUnicodePropertiesOption;

const QRegularExpression& urlPattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(https?://[^\s"'<>)\]]+)re"), patternOptions);
    return re;
}

const QRegularExpression& hrefPattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(href=["']([^"']+)["'])re"), patternOptions);
    return re;
}

void appendMatches(QStringList& out, const QRegularExpression& re, const QString& text, int group)
{
    if (!re.isValid())
        return;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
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
        appendMatches(collected, urlPattern(), *plain, 0);
    }
    if (const std::optional<QString> html = pasteboard.stringForType(PasteboardType::html)) {
        appendMatches(collected, hrefPattern(), *html, 1);
        appendMatches(collected, urlPattern(), *html, 0);
    }

    // A set keeps this linear: rich text copied from a long page carries thousands of repeated links.
    QStringList candidates;
    QSet<QString> seen;
    seen.reserve(collected.size());
    for (const QString& candidate : std::as_const(collected)) {
        if (candidate.isEmpty() || seen.contains(candidate))
            continue;
        seen.insert(candidate);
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
