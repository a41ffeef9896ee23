// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class EmojiTable;
class JiraPreviewState;
class PreviewBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SegmentedControl;
class HttpClient;
class KeyringQueue;
class Settings;
struct PreferencesContext;
class TemplateField;
class TemplateFieldController;

// Everything that decides what an enriched Jira link looks like: the display template with a live preview
// (against the built-in sample or a ticket the user fetches) and the issue-type emoji table.
class JiraTab final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumFieldHeight = 22;
    static constexpr int maximumFieldHeight = 400;

    JiraTab(const PreferencesContext& context, JiraPreviewState& preview, QWidget* parent = nullptr);

    /// Fetches the ticket named in the key field for the preview; see the preview error line for failures.
    void fetchPreviewTicket();

    /// The template editor's height (the growth and drag rules decide it).
    int displayFieldHeight() const { return m_displayFieldHeight; }

private:
    void buildTemplateGroup(QLayout* stack);
    void buildPreviewGroup(QLayout* stack);
    void onContentHeight(int height);
    void onGripDragged(int translation);
    void onGripReleased();
    void setDisplayFieldHeight(int height);
    void updatePreview();
    void updateFetchControls();
    void setPreviewError(const QString& error);

    Settings& m_settings;
    KeyringQueue& m_keyring;
    HttpClient& m_http;
    JiraPreviewState& m_preview;
    TemplateField* m_templateField = nullptr;
    TemplateFieldController* m_templateController = nullptr;
    QLabel* m_previewSource = nullptr;
    SegmentedControl* m_sampleKind = nullptr;
    PreviewBox* m_previewBox = nullptr;
    QLineEdit* m_previewKey = nullptr;
    QPushButton* m_fetchButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QLabel* m_previewError = nullptr;
    EmojiTable* m_emojiTable = nullptr;

    int m_displayFieldHeight = minimumFieldHeight;
    int m_displayFieldDragStart = minimumFieldHeight;
    bool m_isResizingDisplayField = false;
    bool m_isFetchingPreview = false;
};
