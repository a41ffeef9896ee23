// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/JiraPreviewState.h"

#include "core/Settings.h"
#include "enrichment/Templates.h"

#include <QRegularExpression>

namespace {
// The built-in sample ticket, and the site shown where none is configured (also the site field's placeholder).
const PreviewTicket sampleTicket{QStringLiteral("AB-12"), QStringLiteral("Bug"), QStringLiteral("Fix login crash"),
                                 QStringLiteral("In Progress")};
const QString sampleCommentText = QStringLiteral("Looks like the token refresh races on cold start");
const QString sampleCommentAuthor = QStringLiteral("Alice");
const QString exampleSiteURL = QStringLiteral("https://your-team.atlassian.net");
} // namespace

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
    const PreviewTicket& ticket = m_previewTicket ? *m_previewTicket : sampleTicket;
    const bool comment = !m_previewTicket && m_sampleShowsComment;
    return Enrichment::renderTemplate(m_settings, m_settings.displayTemplate(), ticket.key, ticket.type, ticket.summary,
                                      ticket.status, comment,
                                      comment ? std::optional<QString>(sampleCommentText) : std::nullopt,
                                      comment ? std::optional<QString>(sampleCommentAuthor) : std::nullopt);
}

QString JiraPreviewState::previewURL() const
{
    const QString key = m_previewTicket ? m_previewTicket->key : sampleTicket.key;
    // Only spaces and tabs are trimmed here; a stray line break stays visible in the example.
    static const QRegularExpression outerBlanks(QStringLiteral("^[ \\t]+|[ \\t]+\\z"));
    QString site = m_settings.baseURL().remove(outerBlanks);
    if (site.isEmpty())
        site = exampleSiteURL;
    else if (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QStringLiteral("/browse/") + key;
}
