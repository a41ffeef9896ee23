// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/ConfluencePreview.h"

#include <QWidget>

#include <optional>

class PreviewBox;
class QLabel;
class QLineEdit;
class QPushButton;
class HttpClient;
class KeyringQueue;
class Settings;
struct ClientContext;
struct PreferencesContext;
class TemplateField;
class TemplateFieldController;

// The template for Confluence page links, previewed against a built-in sample page or a page the user
// fetches by URL or numeric id.
class ConfluenceTab final : public QWidget {
    Q_OBJECT
public:
    static const ConfluencePreview samplePage;
    static constexpr int minimumFieldHeight = 22;
    static constexpr int maximumInputWidth = 260;

    explicit ConfluenceTab(const PreferencesContext& context, QWidget* parent = nullptr);

    /// Fetches the page named in the input field for the preview; failures show in the error line.
    void fetchConfluencePreviewPage();

    std::optional<ConfluencePreview> previewPage() const { return m_previewPage; }
    /// The Confluence template rendered for the fetched page or the sample; style markers kept.
    QString previewRendered() const;

private:
    void fetchPage(const ClientContext& context, const QString& input);
    void onContentHeight(int height);
    void updatePreview();
    void updateFetchControls();
    void setPreviewError(const QString& error);

    Settings& m_settings;
    KeyringQueue& m_keyring;
    HttpClient& m_http;
    TemplateField* m_templateField = nullptr;
    TemplateFieldController* m_templateController = nullptr;
    QLabel* m_previewSource = nullptr;
    PreviewBox* m_previewBox = nullptr;
    QLineEdit* m_input = nullptr;
    QPushButton* m_fetchButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QLabel* m_previewError = nullptr;

    std::optional<ConfluencePreview> m_previewPage;
    int m_fieldHeight = minimumFieldHeight;
    bool m_isFetching = false;
};
