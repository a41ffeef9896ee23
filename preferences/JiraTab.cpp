// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/JiraTab.h"

#include "atlassian/ClientContext.h"
#include "atlassian/JiraClient.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/Settings.h"
#include "preferences/BorderedField.h"
#include "preferences/EmojiTable.h"
#include "preferences/JiraPreviewState.h"
#include "preferences/PreferencesContext.h"
#include "preferences/PreviewBox.h"
#include "preferences/ResizeGrip.h"
#include "preferences/SegmentedControl.h"
#include "preferences/TemplateCatalog.h"
#include "preferences/TemplateField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

JiraTab::JiraTab(const PreferencesContext& context, JiraPreviewState& preview, QWidget* parent)
    : TemplateTab(
          context,
          {.fieldName = QStringLiteral("displayTemplateField"),
           .resetName = QStringLiteral("resetDisplayTemplateButton"),
           .placeholders = TemplateCatalog::placeholders(),
           .text = context.settings.displayTemplate(),
           .caption = tr("Type `{` or click a chip to insert a field. Wrap comment-only parts in `<c>\u2026</c>` so "
                         "they vanish on non-comment links, and `<i>\u2026</i>` / `<b>\u2026</b>` for italic / bold.")},
          parent),
      m_preview(preview)
{
    auto* grip = new ResizeGrip(m_editorFrame);
    connect(grip, &ResizeGrip::dragChanged, this, [this](int translation) {
        m_isResizingField = true;
        setFieldHeight(qBound(minimumFieldHeight, m_fieldDragStart + translation, maximumFieldHeight));
    });
    connect(grip, &ResizeGrip::dragEnded, this, [this] {
        m_fieldDragStart = m_fieldHeight;
        m_isResizingField = false;
    });
    connect(m_templateField, &TemplateField::templateEdited, &m_settings, &Settings::setDisplayTemplate);
    // The setter writes the "displayTemplate" key itself, also when the value does not change.
    connect(m_resetButton, &QPushButton::clicked, this,
            [this] { m_settings.setDisplayTemplate(Settings::defaultDisplayTemplate); });

    addPreviewHeader(QStringLiteral("previewSourceLabel"));
    // Sample kind: shown only while the sample is previewed. Segment 0 is the comment link.
    m_sampleKind = new SegmentedControl(QStringList{tr("Comment link"), tr("Issue link")}, this);
    m_sampleKind->setObjectName(QStringLiteral("sampleKindControl"));
    m_sampleKind->setAccessibleName(tr("Sample type"));
    m_sampleKind->setCurrentIndex(m_preview.sampleShowsComment() ? 0 : 1);
    connect(m_sampleKind, &SegmentedControl::activated, this,
            [this](int index) { m_preview.setSampleShowsComment(index == 0); });
    m_previewGroup->addWidget(m_sampleKind, 0, Qt::AlignLeft);
    addPreviewBody({.boxName = QStringLiteral("previewTextLabel"),
                    .caption = tr("Try a real ticket:"),
                    .inputName = QStringLiteral("previewKeyLineEdit"),
                    .inputPlaceholder = QStringLiteral("AB-1234"),
                    .fetchName = QStringLiteral("fetchPreviewButton"),
                    .clearName = QStringLiteral("clearPreviewButton"),
                    .errorName = QStringLiteral("previewErrorLabel")});
    m_input->setFixedWidth(110);
    m_fetchRow->addStretch(1);

    m_stack->addWidget(new EmojiTable(m_settings, this));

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

bool JiraTab::showsFetched() const
{
    return m_preview.previewTicket().has_value();
}

void JiraTab::clearFetched()
{
    m_preview.setPreviewTicket(std::nullopt);
}

void JiraTab::updatePreview()
{
    const auto ticket = m_preview.previewTicket();
    m_previewSource->setText(ticket ? ticket->key : tr("Sample ticket"));
    m_sampleKind->setVisible(!ticket);
    m_sampleKind->setCurrentIndex(m_preview.sampleShowsComment() ? 0 : 1);
    m_previewBox->setMarkedText(m_preview.rendered());
    updateFetchControls();
}

void JiraTab::fetch()
{
    // Whatever the user typed is sent, trimmed and upper-cased; the fetch reports keys Jira does not know.
    const QString key = m_input->text().trimmed().toUpper();
    if (key.isEmpty())
        return;
    fetchWithToken(
        AppInfo::keychainAccount,
        tr("Couldn't read the Jira API token from the keyring. Unlock the keyring and try again."),
        tr("Set your API token first."), [this, key](const ClientContext& context) {
            setPreviewError(QString());
            auto done = Dispatch::onMainWhileAlive<JiraClient::FetchResult>(
                this, [this, key](const JiraClient::FetchResult& result) {
                    endFetch(result.discoveredCloudId);
                    if (result.summary) {
                        m_preview.setPreviewTicket(PreviewTicket{key, result.type, *result.summary, result.status});
                        setPreviewError(QString());
                    } else {
                        setPreviewError(result.error.value_or(tr("Failed to fetch ") + key));
                    }
                    updateFetchControls();
                });
            Dispatch::toBackground(
                [context, key, done] { JiraClient::fetchSummary(context, key, std::nullopt, done); });
        });
}
