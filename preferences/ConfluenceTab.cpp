// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/ConfluenceTab.h"

#include "atlassian/ClientContext.h"
#include "atlassian/ConfluenceClient.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/KeyringQueue.h"
#include "core/Settings.h"
#include "enrichment/Templates.h"
#include "preferences/FieldStyles.h"
#include "preferences/PreferencesContext.h"
#include "preferences/PreviewBox.h"
#include "preferences/TemplateCatalog.h"
#include "preferences/TemplateField.h"
#include "preferences/TemplateTabParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

const ConfluencePreview ConfluenceTab::samplePage{QStringLiteral("Q3 Planning Notes"), QStringLiteral("ENG"),
                                                  QStringLiteral("Page"), QStringLiteral("4587213")};

namespace {
// True when every character has the Unicode numeric property (so also digits of other scripts).
bool isAllNumeric(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const char32_t codePoint : text.toUcs4()) {
        if (!QChar::isNumber(codePoint))
            return false;
    }
    return true;
}
} // namespace

ConfluenceTab::ConfluenceTab(const PreferencesContext& context, QWidget* parent)
    : QWidget(parent), m_settings(context.settings), m_keyring(context.keyring), m_http(context.http)
{
    setObjectName(QStringLiteral("confluenceSection"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(FieldStyles::confluenceSpacing);

    const TemplateTabParts::Editor editor = TemplateTabParts::editor(
        {.fieldName = QStringLiteral("confluenceTemplateField"),
         .resetName = QStringLiteral("resetConfluenceTemplateButton"),
         .placeholders = TemplateCatalog::confluencePlaceholders(),
         .text = m_settings.confluenceTemplate(),
         .height = m_fieldHeight,
         .caption = QStringLiteral(
             "Type `{` or click a chip to insert a field. `{space}` and `{type}` are read from the page URL; "
             "`{title}` is fetched. Use `<i>\u2026</i>` / `<b>\u2026</b>` for italic / bold.")},
        this);
    m_templateField = editor.field;
    m_templateController = editor.controller;
    connect(m_templateField, &TemplateField::templateEdited, &m_settings, &Settings::setConfluenceTemplate);
    connect(m_templateField, &TemplateField::contentHeightReported, this, &ConfluenceTab::onContentHeight);
    connect(editor.resetButton, &QPushButton::clicked, this,
            [this] { m_settings.setConfluenceTemplate(Settings::defaultConfluenceTemplate); });
    stack->addLayout(editor.group);

    auto* previewGroup = new QVBoxLayout;
    previewGroup->setSpacing(10);
    m_previewSource =
        TemplateTabParts::addPreviewHeader(previewGroup, QStringLiteral("confluencePreviewSourceLabel"), this);

    m_previewBox = new PreviewBox(this);
    m_previewBox->setObjectName(QStringLiteral("confluencePreviewTextLabel"));
    previewGroup->addWidget(m_previewBox);

    const TemplateTabParts::FetchRow fetch =
        TemplateTabParts::addFetchRow(previewGroup,
                                      {.caption = QStringLiteral("Try a real page:"),
                                       .inputName = QStringLiteral("confluencePreviewLineEdit"),
                                       .inputPlaceholder = QStringLiteral("Paste a page URL"),
                                       .inputStretch = 1,
                                       .fetchName = QStringLiteral("fetchConfluencePreviewButton"),
                                       .clearName = QStringLiteral("clearConfluencePreviewButton")},
                                      this);
    fetch.input->setMaximumWidth(maximumInputWidth);
    // The field takes the room first (up to its maximum); the spacer only gets what is left over.
    fetch.row->addStretch(0);
    m_input = fetch.input;
    m_fetchButton = fetch.fetchButton;
    m_clearButton = fetch.clearButton;
    connect(m_input, &QLineEdit::returnPressed, this, &ConfluenceTab::fetchConfluencePreviewPage);
    connect(m_input, &QLineEdit::textChanged, this, &ConfluenceTab::updateFetchControls);
    connect(m_fetchButton, &QPushButton::clicked, this, &ConfluenceTab::fetchConfluencePreviewPage);
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        m_previewPage.reset();
        setPreviewError(QString());
        updatePreview();
    });

    m_previewError = TemplateTabParts::errorLine(QStringLiteral("confluencePreviewErrorLabel"), this);
    previewGroup->addWidget(m_previewError);
    stack->addLayout(previewGroup);

    connect(&m_settings, &Settings::confluenceTemplateChanged, this, [this] {
        m_templateField->setTemplateText(m_settings.confluenceTemplate());
        updatePreview();
    });
    updatePreview();
}

QString ConfluenceTab::previewRendered() const
{
    const ConfluencePreview& page = m_previewPage ? *m_previewPage : samplePage;
    return Enrichment::renderConfluenceTemplate(m_settings.confluenceTemplate(), page.title, page.space, page.type,
                                                page.id);
}

void ConfluenceTab::onContentHeight(int height)
{
    // Grows with the template, never shrinks, and has no grip.
    if (height <= m_fieldHeight)
        return;
    m_fieldHeight = height;
    m_templateField->setFixedHeight(height);
}

void ConfluenceTab::updatePreview()
{
    m_previewSource->setText(m_previewPage ? QStringLiteral("Page ") + m_previewPage->id
                                           : QStringLiteral("Sample page"));
    m_previewBox->setMarkedText(previewRendered());
    updateFetchControls();
}

void ConfluenceTab::updateFetchControls()
{
    m_fetchButton->setText(m_isFetching ? QStringLiteral("Fetching\u2026") : QStringLiteral("Fetch"));
    m_fetchButton->setEnabled(!m_isFetching && !m_input->text().trimmed().isEmpty());
    m_clearButton->setVisible(m_previewPage.has_value());
}

void ConfluenceTab::setPreviewError(const QString& error)
{
    m_previewError->setText(error);
    m_previewError->setVisible(!error.isEmpty());
}

void ConfluenceTab::fetchConfluencePreviewPage()
{
    const QString input = m_input->text().trimmed();
    if (input.isEmpty())
        return;
    if (m_settings.email().isEmpty()) {
        setPreviewError(QStringLiteral("Set your Atlassian email first."));
        return;
    }
    // Busy from the keyring read on: the keyring may be locked and take a while.
    m_isFetching = true;
    updateFetchControls();
    const ClientContext captured = ClientContext::capture(m_settings, m_http);
    m_keyring.loadToken(AppInfo::keychainAccountConfluence, this,
                        [this, captured, input](const KeyringQueue::TokenRead& read) {
                            if (read.status != KeyringQueue::TokenRead::Status::found || read.token.isEmpty()) {
                                m_isFetching = false;
                                setPreviewError(read.status == KeyringQueue::TokenRead::Status::unavailable
                                                    ? QStringLiteral("Couldn't read the Confluence API token from the "
                                                                     "keyring. Unlock the keyring and try again.")
                                                    : QStringLiteral("Set your Confluence API token first "
                                                                     "(Connection tab)."));
                                updateFetchControls();
                                return;
                            }
                            ClientContext context = captured;
                            context.token = read.token;
                            fetchPage(context, input);
                        });
}

void ConfluenceTab::fetchPage(const ClientContext& context, const QString& input)
{
    QString pageId;
    QString space;
    QString type;
    bool isBlog = false;
    if (const auto ref = ConfluenceClient::extractRef(input, context.site)) {
        pageId = ref->pageId;
        space = ref->spaceKey;
        isBlog = ref->isBlog;
        type = isBlog ? QStringLiteral("Blog") : QStringLiteral("Page");
    } else if (isAllNumeric(input)) {
        // A bare id says nothing about its space or kind.
        pageId = input;
        space = QStringLiteral("?");
        type = QStringLiteral("Page");
    } else {
        m_isFetching = false;
        setPreviewError(QStringLiteral("Paste a Confluence page URL (or a numeric page id)."));
        updateFetchControls();
        return;
    }
    setPreviewError(QString());
    auto done = Dispatch::onMainWhileAlive<ConfluenceClient::ConfluenceFetchResult>(
        this, [this, pageId, space, type](const ConfluenceClient::ConfluenceFetchResult& result) {
            m_isFetching = false;
            if (result.discoveredCloudId)
                m_settings.setCloudId(*result.discoveredCloudId);
            if (result.title) {
                m_previewPage = ConfluencePreview{*result.title, space, type, pageId};
                setPreviewError(QString());
            } else {
                setPreviewError(result.error.value_or(QStringLiteral("Couldn't fetch that page.")));
            }
            updatePreview();
        });
    Dispatch::toBackground(
        [context, pageId, isBlog, done] { ConfluenceClient::fetchPage(context, pageId, isBlog, done); });
}
