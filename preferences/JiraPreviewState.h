// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/PreviewTicket.h"

#include <QObject>

#include <optional>

class Settings;

// What the Jira template preview currently shows: the built-in sample (as a comment or an issue link) or
// a fetched ticket. The Jira tab edits it; the General tab's paste-format example reads it, so both tabs
// show the same rendering. One per Preferences window, owned by the PreferencesView.
class JiraPreviewState final : public QObject {
    Q_OBJECT
public:
    static const QString sampleKey;     // "AB-12"
    static const QString sampleType;    // "Bug"
    static const QString sampleSummary; // "Fix login crash"
    static const QString sampleStatus;  // "In Progress"
    static const QString sampleCommentText;
    static const QString sampleCommentAuthor; // "Alice"
    /// The example site used where none is configured (also the site field's placeholder).
    static const QString exampleSiteURL;

    explicit JiraPreviewState(const Settings& settings, QObject* parent = nullptr);

    std::optional<PreviewTicket> previewTicket() const { return m_previewTicket; }
    void setPreviewTicket(const std::optional<PreviewTicket>& ticket);
    bool sampleShowsComment() const { return m_sampleShowsComment; }
    void setSampleShowsComment(bool showsComment);

    /// The display template rendered for the fetched ticket, or for the sample; style markers kept.
    QString rendered() const;

    /// The browse URL of the previewed ticket on the configured site (the example site when none).
    QString previewURL() const;

Q_SIGNALS:
    /// The ticket or the sample kind changed (the template's own changes come from Settings).
    void changed();

private:
    const Settings& m_settings;
    std::optional<PreviewTicket> m_previewTicket;
    bool m_sampleShowsComment = true;
};
