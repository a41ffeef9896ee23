// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/TemplateTab.h"

class JiraPreviewState;
class SegmentedControl;

// Everything that decides what an enriched Jira link looks like: the display template with a live preview
// (against the built-in sample or a ticket the user fetches) and the issue-type emoji table.
class JiraTab final : public TemplateTab {
    Q_OBJECT
public:
    static constexpr int maximumFieldHeight = 400;

    JiraTab(const PreferencesContext& context, JiraPreviewState& preview, QWidget* parent = nullptr);

private:
    /// Fetches the ticket named in the key field for the preview; see the preview error line for failures.
    void fetch() override;
    bool showsFetched() const override;
    void clearFetched() override;
    void updatePreview();

    JiraPreviewState& m_preview;
    SegmentedControl* m_sampleKind = nullptr;
    int m_fieldDragStart = minimumFieldHeight;
};
