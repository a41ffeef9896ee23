// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/JiraPreviewState.h"

#include "core/Settings.h"
#include "enrichment/Templates.h"

const QString JiraPreviewState::sampleKey = QStringLiteral("AB-12");
const QString JiraPreviewState::sampleType = QStringLiteral("Bug");
const QString JiraPreviewState::sampleSummary = QStringLiteral("Fix login crash");
const QString JiraPreviewState::sampleStatus = QStringLiteral("In Progress");
const QString JiraPreviewState::sampleCommentText = QStringLiteral("Looks like the token refresh races on cold start");
const QString JiraPreviewState::sampleCommentAuthor = QStringLiteral("Alice");
const QString JiraPreviewState::exampleSiteURL = QStringLiteral("https://your-team.atlassian.net");

JiraPreviewState::JiraPreviewState(const Settings& settings, QObject* parent) : QObject(parent), m_settings(settings) {}

void JiraPreviewState::setPreviewTicket(const std::optional<PreviewTicket>& ticket)
{
    if (m_previewTicket == ticket)
        return;
    m_previewTicket = ticket;
    Q_EMIT changed();
}

void JiraPreviewState::setSampleShowsComment(bool showsComment)
{
    if (m_sampleShowsComment == showsComment)
        return;
    m_sampleShowsComment = showsComment;
    Q_EMIT changed();
}

QString JiraPreviewState::rendered() const
{
    const QString templ = m_settings.displayTemplate();
    if (m_previewTicket) {
        return Enrichment::renderTemplate(m_settings, templ, m_previewTicket->key, m_previewTicket->type,
                                          m_previewTicket->summary, m_previewTicket->status, false, std::nullopt,
                                          std::nullopt);
    }
    const bool comment = m_sampleShowsComment;
    return Enrichment::renderTemplate(m_settings, templ, sampleKey, sampleType, sampleSummary, sampleStatus, comment,
                                      comment ? std::optional<QString>(sampleCommentText) : std::nullopt,
                                      comment ? std::optional<QString>(sampleCommentAuthor) : std::nullopt);
}

QString JiraPreviewState::previewURL() const
{
    const QString key = m_previewTicket ? m_previewTicket->key : sampleKey;
    // Only spaces and tabs are trimmed here; a stray line break stays visible in the example.
    QString site = m_settings.baseURL();
    qsizetype begin = 0;
    qsizetype end = site.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(site.at(begin)))
        ++begin;
    while (end > begin && blank(site.at(end - 1)))
        --end;
    site = site.mid(begin, end - begin);
    if (site.isEmpty())
        site = exampleSiteURL;
    else if (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QStringLiteral("/browse/") + key;
}
