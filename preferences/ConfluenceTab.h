// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/ConfluencePreview.h"
#include "preferences/TemplateTab.h"

#include <optional>

// The template for Confluence page links, previewed against a built-in sample page or a page the user
// fetches by URL or numeric id. The editor grows with the template, never shrinks, and has no grip.
class ConfluenceTab final : public TemplateTab {
    Q_OBJECT
public:
    static const ConfluencePreview samplePage;
    static constexpr int maximumInputWidth = 260;

    explicit ConfluenceTab(const PreferencesContext& context, QWidget* parent = nullptr);

    /// Fetches the page named in the input field for the preview; failures show in the error line.
    void fetchConfluencePreviewPage();

    /// The Confluence template rendered for the fetched page or the sample; style markers kept.
    QString previewRendered() const;

private:
    void fetch() override { fetchConfluencePreviewPage(); }
    bool showsFetched() const override { return m_previewPage.has_value(); }
    void clearFetched() override;
    void fetchPage(const ClientContext& context, const QString& input);
    void updatePreview();

    std::optional<ConfluencePreview> m_previewPage;
};
