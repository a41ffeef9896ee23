// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/TemplateTab.h"

#include <optional>

// A Confluence page fetched for the template preview: the fetched title and what the input said about it.
struct ConfluencePreview {
    QString title;
    QString space;
    QString type;
    QString id;

    bool operator==(const ConfluencePreview&) const = default;
};

// The template for Confluence page links, previewed against a built-in sample page or a page the user
// fetches by URL or numeric id. The editor grows with the template, never shrinks, and has no grip.
class ConfluenceTab final : public TemplateTab {
    Q_OBJECT
public:
    explicit ConfluenceTab(const PreferencesContext& context, QWidget* parent = nullptr);

private:
    /// Fetches the page named in the input field for the preview; failures show in the error line.
    void fetch() override;
    bool showsFetched() const override { return m_previewPage.has_value(); }
    void clearFetched() override;
    void fetchPage(const ClientContext& context, const QString& input);
    void updatePreview();

    std::optional<ConfluencePreview> m_previewPage;
};
