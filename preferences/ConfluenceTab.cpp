// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/ConfluenceTab.h"

#include "atlassian/ClientContext.h"
#include "atlassian/ConfluenceClient.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/Settings.h"
#include "enrichment/Templates.h"
#include "preferences/PreferencesContext.h"
#include "preferences/PreviewBox.h"
#include "preferences/TemplateCatalog.h"
#include "preferences/TemplateField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// What the preview shows until a page is fetched.
const ConfluencePreview samplePage{QStringLiteral("Q3 Planning Notes"), QStringLiteral("ENG"), QStringLiteral("Page"),
                                   QStringLiteral("4587213")};
// The input field is no wider than this.
constexpr int maximumInputWidth = 260;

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
    : TemplateTab(
          context,
          {.fieldName = QStringLiteral("confluenceTemplateField"),
           .resetName = QStringLiteral("resetConfluenceTemplateButton"),
           .placeholders = TemplateCatalog::confluencePlaceholders(),
           .text = context.settings.confluenceTemplate(),
           .caption = tr("Type `{` or click a chip to insert a field. `{space}` and `{type}` are read from the page "
                         "URL; `{title}` is fetched. Use `<i>\u2026</i>` / `<b>\u2026</b>` for italic / bold.")},
          parent)
{
    connect(m_templateField, &TemplateField::templateEdited, &m_settings, &Settings::setConfluenceTemplate);
    connect(m_resetButton, &QPushButton::clicked, this,
            [this] { m_settings.setConfluenceTemplate(Settings::defaultConfluenceTemplate); });

    addPreviewHeader(QStringLiteral("confluencePreviewSourceLabel"));
    addPreviewBody({.boxName = QStringLiteral("confluencePreviewTextLabel"),
                    .caption = tr("Try a real page:"),
                    .inputName = QStringLiteral("confluencePreviewLineEdit"),
                    .inputPlaceholder = tr("Paste a page URL"),
                    .fetchName = QStringLiteral("fetchConfluencePreviewButton"),
                    .clearName = QStringLiteral("clearConfluencePreviewButton"),
                    .errorName = QStringLiteral("confluencePreviewErrorLabel")});
    m_input->setMaximumWidth(maximumInputWidth);
    // The field takes the room first (up to its maximum); the spacer only gets what is left over.
    m_fetchRow->setStretchFactor(m_input, 1);
    m_fetchRow->addStretch(0);

    connect(&m_settings, &Settings::confluenceTemplateChanged, this, [this] {
        m_templateField->setTemplateText(m_settings.confluenceTemplate());
        updatePreview();
    });
    updatePreview();
}

void ConfluenceTab::clearFetched()
{
    m_previewPage.reset();
    updatePreview();
}

void ConfluenceTab::updatePreview()
{
    m_previewSource->setText(m_previewPage ? tr("Page %1").arg(m_previewPage->id) : tr("Sample page"));
    const ConfluencePreview& page = m_previewPage ? *m_previewPage : samplePage;
    m_previewBox->setMarkedText(Enrichment::renderConfluenceTemplate(m_settings.confluenceTemplate(), page.title,
                                                                     page.space, page.type, page.id));
    updateFetchControls();
}

void ConfluenceTab::fetch()
{
    const QString input = m_input->text().trimmed();
    if (input.isEmpty())
        return;
    fetchWithToken(AppInfo::keychainAccountConfluence,
                   tr("Couldn't read the Confluence API token from the keyring. Unlock the keyring and "
                      "try again."),
                   tr("Set your Confluence API token first (Connection tab)."),
                   [this, input](const ClientContext& context) { fetchPage(context, input); });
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
        setPreviewError(tr("Paste a Confluence page URL (or a numeric page id)."));
        updateFetchControls();
        return;
    }
    setPreviewError(QString());
    auto done = Dispatch::onMainWhileAlive<ConfluenceClient::ConfluenceFetchResult>(
        this, [this, pageId, space, type](const ConfluenceClient::ConfluenceFetchResult& result) {
            endFetch(result.discoveredCloudId);
            if (result.title) {
                m_previewPage = ConfluencePreview{*result.title, space, type, pageId};
                setPreviewError(QString());
            } else {
                setPreviewError(result.error.value_or(tr("Couldn't fetch that page.")));
            }
            updatePreview();
        });
    Dispatch::toBackground(
        [context, pageId, isBlog, done] { ConfluenceClient::fetchPage(context, pageId, isBlog, done); });
}
