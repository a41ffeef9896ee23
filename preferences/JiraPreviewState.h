// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <optional>

// A Jira ticket fetched for the template preview.
struct PreviewTicket {
    QString key;
    std::optional<QString> type;
    QString summary;
    std::optional<QString> status;

    bool operator==(const PreviewTicket&) const = default;
};

class Settings;

// What the Jira template preview currently shows: the built-in sample (as a comment or an issue link) or
// a fetched ticket. The Jira tab edits it; the General tab's paste-format example reads it, so both tabs
// show the same rendering. One per Preferences window, owned by the PreferencesView.
class JiraPreviewState final : public QObject {
    Q_OBJECT
public:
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
