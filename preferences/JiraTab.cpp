// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/JiraTab.h"

#include "atlassian/ClientContext.h"
#include "atlassian/JiraClient.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/KeyringQueue.h"
#include "core/Settings.h"
#include "preferences/BorderedField.h"
#include "preferences/EmojiTable.h"
#include "preferences/FieldStyles.h"
#include "preferences/JiraPreviewState.h"
#include "preferences/PreferencesContext.h"
#include "preferences/PreviewBox.h"
#include "preferences/ResizeGrip.h"
#include "preferences/SegmentedControl.h"
#include "preferences/TemplateCatalog.h"
#include "preferences/TemplateField.h"
#include "preferences/TemplateTabParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int previewKeyFieldWidth = 110;
} // namespace

JiraTab::JiraTab(const PreferencesContext& context, JiraPreviewState& preview, QWidget* parent)
    : QWidget(parent), m_settings(context.settings), m_keyring(context.keyring), m_http(context.http),
      m_preview(preview)
{
    setObjectName(QStringLiteral("jiraSection"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(FieldStyles::jiraSpacing);
    buildTemplateGroup(stack);
    buildPreviewGroup(stack);
    m_emojiTable = new EmojiTable(m_settings, this);
    stack->addWidget(m_emojiTable);

    connect(&m_settings, &Settings::displayTemplateChanged, this, [this] {
        m_templateField->setTemplateText(m_settings.displayTemplate());
        updatePreview();
    });
    // The sample's emoji come from the table, so its edits show in the preview too.
    connect(&m_settings, &Settings::typeEmojiMappingsChanged, this, &JiraTab::updatePreview);
    connect(&m_settings, &Settings::commentEmojiChanged, this, &JiraTab::updatePreview);
    connect(&m_preview, &JiraPreviewState::changed, this, &JiraTab::updatePreview);
    updatePreview();
}

void JiraTab::buildTemplateGroup(QLayout* stack)
{
    const TemplateTabParts::Editor editor = TemplateTabParts::editor(
        {.fieldName = QStringLiteral("displayTemplateField"),
         .resetName = QStringLiteral("resetDisplayTemplateButton"),
         .placeholders = TemplateCatalog::placeholders(),
         .text = m_settings.displayTemplate(),
         .height = m_displayFieldHeight,
         .caption = QStringLiteral(
             "Type `{` or click a chip to insert a field. Wrap comment-only parts in `<c>\u2026</c>` so they vanish "
             "on non-comment links, and `<i>\u2026</i>` / `<b>\u2026</b>` for italic / bold.")},
        this);
    m_templateField = editor.field;
    m_templateController = editor.controller;
    auto* grip = new ResizeGrip(editor.frame);
    connect(grip, &ResizeGrip::dragChanged, this, &JiraTab::onGripDragged);
    connect(grip, &ResizeGrip::dragEnded, this, &JiraTab::onGripReleased);
    connect(m_templateField, &TemplateField::templateEdited, &m_settings, &Settings::setDisplayTemplate);
    connect(m_templateField, &TemplateField::contentHeightReported, this, &JiraTab::onContentHeight);
    // The setter writes the "displayTemplate" key itself, also when the value does not change.
    connect(editor.resetButton, &QPushButton::clicked, this,
            [this] { m_settings.setDisplayTemplate(Settings::defaultDisplayTemplate); });
    stack->addItem(editor.group);
}

void JiraTab::buildPreviewGroup(QLayout* stack)
{
    auto* group = new QVBoxLayout;
    group->setSpacing(10);
    m_previewSource = TemplateTabParts::addPreviewHeader(group, QStringLiteral("previewSourceLabel"), this);

    // Sample kind: shown only while the sample is previewed. Segment 0 is the comment link.
    m_sampleKind =
        new SegmentedControl(QStringList{QStringLiteral("Comment link"), QStringLiteral("Issue link")}, this);
    m_sampleKind->setObjectName(QStringLiteral("sampleKindControl"));
    m_sampleKind->setAccessibleName(QStringLiteral("Sample type"));
    m_sampleKind->setCurrentIndex(m_preview.sampleShowsComment() ? 0 : 1);
    connect(m_sampleKind, &SegmentedControl::activated, this,
            [this](int index) { m_preview.setSampleShowsComment(index == 0); });
    group->addWidget(m_sampleKind, 0, Qt::AlignLeft);

    m_previewBox = new PreviewBox(this);
    m_previewBox->setObjectName(QStringLiteral("previewTextLabel"));
    group->addWidget(m_previewBox);

    const TemplateTabParts::FetchRow fetch =
        TemplateTabParts::addFetchRow(group,
                                      {.caption = QStringLiteral("Try a real ticket:"),
                                       .inputName = QStringLiteral("previewKeyLineEdit"),
                                       .inputPlaceholder = QStringLiteral("AB-1234"),
                                       .inputStretch = 0,
                                       .fetchName = QStringLiteral("fetchPreviewButton"),
                                       .clearName = QStringLiteral("clearPreviewButton")},
                                      this);
    fetch.input->setFixedWidth(previewKeyFieldWidth);
    fetch.row->addStretch(1);
    m_previewKey = fetch.input;
    m_fetchButton = fetch.fetchButton;
    m_clearButton = fetch.clearButton;
    connect(m_previewKey, &QLineEdit::returnPressed, this, &JiraTab::fetchPreviewTicket);
    connect(m_previewKey, &QLineEdit::textChanged, this, &JiraTab::updateFetchControls);
    connect(m_fetchButton, &QPushButton::clicked, this, &JiraTab::fetchPreviewTicket);
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        m_preview.setPreviewTicket(std::nullopt);
        setPreviewError(QString());
    });

    m_previewError = TemplateTabParts::errorLine(QStringLiteral("previewErrorLabel"), this);
    group->addWidget(m_previewError);
    stack->addItem(group);
}

void JiraTab::onContentHeight(int height)
{
    // The field grows to fit what is typed but never shrinks by itself; a drag in progress has the say.
    if (m_isResizingDisplayField || height <= m_displayFieldHeight)
        return;
    setDisplayFieldHeight(height);
}

void JiraTab::onGripDragged(int translation)
{
    m_isResizingDisplayField = true;
    setDisplayFieldHeight(qBound(minimumFieldHeight, m_displayFieldDragStart + translation, maximumFieldHeight));
}

void JiraTab::onGripReleased()
{
    m_displayFieldDragStart = m_displayFieldHeight;
    m_isResizingDisplayField = false;
}

void JiraTab::setDisplayFieldHeight(int height)
{
    m_displayFieldHeight = height;
    m_templateField->setFixedHeight(height);
}

void JiraTab::updatePreview()
{
    const auto ticket = m_preview.previewTicket();
    m_previewSource->setText(ticket ? ticket->key : QStringLiteral("Sample ticket"));
    m_sampleKind->setVisible(!ticket);
    m_sampleKind->setCurrentIndex(m_preview.sampleShowsComment() ? 0 : 1);
    m_previewBox->setMarkedText(m_preview.rendered());
    updateFetchControls();
}

void JiraTab::updateFetchControls()
{
    m_fetchButton->setText(m_isFetchingPreview ? QStringLiteral("Fetching\u2026") : QStringLiteral("Fetch"));
    m_fetchButton->setEnabled(!m_isFetchingPreview && !m_previewKey->text().trimmed().isEmpty());
    m_clearButton->setVisible(m_preview.previewTicket().has_value());
}

void JiraTab::setPreviewError(const QString& error)
{
    m_previewError->setText(error);
    m_previewError->setVisible(!error.isEmpty());
}

void JiraTab::fetchPreviewTicket()
{
    // Whatever the user typed is sent, trimmed and upper-cased; the fetch reports keys Jira does not know.
    const QString key = m_previewKey->text().trimmed().toUpper();
    if (key.isEmpty())
        return;
    if (m_settings.email().isEmpty()) {
        setPreviewError(QStringLiteral("Set your Atlassian email first."));
        return;
    }
    // Busy from the keyring read on: the keyring may be locked and take a while.
    m_isFetchingPreview = true;
    updateFetchControls();
    const ClientContext captured = ClientContext::capture(m_settings, m_http);
    m_keyring.loadToken(AppInfo::keychainAccount, this, [this, key, captured](const KeyringQueue::TokenRead& read) {
        if (read.status != KeyringQueue::TokenRead::Status::found || read.token.isEmpty()) {
            m_isFetchingPreview = false;
            setPreviewError(read.status == KeyringQueue::TokenRead::Status::unavailable
                                ? QStringLiteral("Couldn't read the Jira API token from the keyring. Unlock the "
                                                 "keyring and try again.")
                                : QStringLiteral("Set your API token first."));
            updateFetchControls();
            return;
        }
        setPreviewError(QString());
        ClientContext context = captured;
        context.token = read.token;
        auto done = Dispatch::onMainWhileAlive<JiraClient::FetchResult>(
            this, [this, key](const JiraClient::FetchResult& result) {
                m_isFetchingPreview = false;
                if (result.discoveredCloudId)
                    m_settings.setCloudId(*result.discoveredCloudId);
                if (result.summary) {
                    m_preview.setPreviewTicket(PreviewTicket{key, result.type, *result.summary, result.status});
                    setPreviewError(QString());
                } else {
                    setPreviewError(result.error.value_or(QStringLiteral("Failed to fetch ") + key));
                }
                updateFetchControls();
            });
        Dispatch::toBackground([context, key, done] { JiraClient::fetchSummary(context, key, std::nullopt, done); });
    });
}
