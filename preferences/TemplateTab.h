// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/TemplateCatalog.h"

#include <QWidget>

#include <functional>
#include <optional>

class BorderedField;
class HttpClient;
class KeyringQueue;
class PreviewBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Settings;
struct ClientContext;
struct PreferencesContext;
class TemplateField;

// What the Jira and Confluence tabs share, so that the two template tabs look and behave alike: the template
// editor with its Reset button and chips, the preview, the "Try a real …" fetch row and the error line under
// it, and the token read before a fetch. Each tab keeps its own setting, sample and fetch.
class TemplateTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumFieldHeight = 22;

    /// The template editor's height (the growth rule, and in the Jira tab the grip, decide it).
    int displayFieldHeight() const { return m_fieldHeight; }

protected:
    struct EditorSetup {
        QString fieldName;
        QString resetName;
        QList<TemplatePlaceholder> placeholders;
        QString text;
        QString caption;
    };
    struct FetchSetup {
        QString boxName;
        QString caption;
        QString inputName;
        QString inputPlaceholder;
        QString fetchName;
        QString clearName;
        QString errorName;
    };

    /// Builds the tab's stack with "Display format", the editor beside its Reset button, the chips and caption.
    TemplateTab(const PreferencesContext& context, const EditorSetup& setup, QWidget* parent);
    /// Starts the preview group with the "Preview" header; the label at its right names what is previewed.
    void addPreviewHeader(const QString& sourceName);
    /// Ends the preview group: the preview, the fetch row and the error line. The caller sizes the input and
    /// ends the row. Clear keeps its room while hidden, so the input does not jump when it appears.
    void addPreviewBody(const FetchSetup& setup);

    /// Fetches what the input names for the preview.
    virtual void fetch() = 0;
    /// True while a fetched ticket or page is previewed in place of the sample.
    virtual bool showsFetched() const = 0;
    /// Back to the sample.
    virtual void clearFetched() = 0;

    void setFieldHeight(int height);
    void updateFetchControls();
    void setPreviewError(const QString& error);
    /// After the email check, marks the tab busy and reads the token stored under account; fetch gets a
    /// context with it. A token that is missing or cannot be read ends the fetch with the matching message.
    void fetchWithToken(const QString& account, const QString& unreadable, const QString& missing,
                        const std::function<void(const ClientContext&)>& fetch);
    /// Ends a fetch: no longer busy, and a cloud id the answer revealed is kept.
    void endFetch(const std::optional<QString>& discoveredCloudId);

    Settings& m_settings;
    KeyringQueue& m_keyring;
    HttpClient& m_http;
    QVBoxLayout* m_stack = nullptr;
    QVBoxLayout* m_previewGroup = nullptr;
    QHBoxLayout* m_fetchRow = nullptr;
    BorderedField* m_editorFrame = nullptr;
    TemplateField* m_templateField = nullptr;
    QPushButton* m_resetButton = nullptr;
    QLabel* m_previewSource = nullptr;
    PreviewBox* m_previewBox = nullptr;
    QLineEdit* m_input = nullptr;
    QPushButton* m_fetchButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QLabel* m_previewError = nullptr;

    int m_fieldHeight = minimumFieldHeight;
    bool m_isResizingField = false;
    bool m_isFetching = false;
};
