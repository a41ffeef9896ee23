// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/ConfluenceTab.h"

#include "atlassian/ConfluenceClient.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/Keychain.h"
#include "core/Settings.h"
#include "enrichment/Templates.h"
#include "preferences/BorderedField.h"
#include "preferences/FieldStyles.h"
#include "preferences/PreviewBox.h"
#include "preferences/PushButton.h"
#include "preferences/TemplateCatalog.h"
#include "preferences/TemplateChips.h"
#include "preferences/TemplateField.h"
#include "preferences/TemplateFieldController.h"

#include <QHBoxLayout>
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

ConfluenceTab::ConfluenceTab(QWidget* parent) : ConfluenceTab(Settings::shared(), parent) {}

ConfluenceTab::ConfluenceTab(Settings& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("confluenceSection"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(FieldStyles::confluenceSpacing);

    // Template group.
    auto* templateGroup = new QVBoxLayout;
    templateGroup->setSpacing(8);
    templateGroup->addWidget(FieldStyles::fieldLabel(QStringLiteral("Display format"), this));
    auto* editorRow = new QHBoxLayout;
    editorRow->setSpacing(8);
    m_templateField = new TemplateField(this);
    m_templateField->setObjectName(QStringLiteral("confluenceTemplateField"));
    m_templateField->setPlaceholders(TemplateCatalog::confluencePlaceholders());
    m_templateField->setTemplateText(m_settings.confluenceTemplate());
    m_templateField->setFixedHeight(m_fieldHeight);
    m_templateController = new TemplateFieldController(this);
    m_templateController->setField(m_templateField);
    editorRow->addWidget(new BorderedField(m_templateField, this), 1);
    connect(m_templateField, &TemplateField::templateEdited, &m_settings, &Settings::setConfluenceTemplate);
    connect(m_templateField, &TemplateField::contentHeightReported, this, &ConfluenceTab::onContentHeight);
    auto* reset = new PushButton(QStringLiteral("resetConfluenceTemplateButton"), QStringLiteral("Reset"), this);
    reset->setToolTip(QStringLiteral("Restore the default template."));
    connect(reset, &QPushButton::clicked, this,
            [this] { m_settings.setConfluenceTemplate(Settings::defaultConfluenceTemplate); });
    editorRow->addWidget(reset);
    templateGroup->addLayout(editorRow);
    templateGroup->addWidget(
        TemplateChips::create(TemplateCatalog::confluencePlaceholders(), m_templateController, this));
    templateGroup->addWidget(FieldStyles::caption(
        QStringLiteral("Type `{` or click a chip to insert a field. `{space}` and `{type}` are read from the page "
                       "URL; `{title}` is fetched. Use `<i>\u2026</i>` / `<b>\u2026</b>` for italic / bold."),
        this));
    stack->addLayout(templateGroup);

    // Preview group.
    auto* previewGroup = new QVBoxLayout;
    previewGroup->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(FieldStyles::sectionHeader(QStringLiteral("Preview"), this));
    header->addStretch(1);
    m_previewSource = new QLabel(this);
    m_previewSource->setObjectName(QStringLiteral("confluencePreviewSourceLabel"));
    m_previewSource->setFont(FieldStyles::uiFont(FieldStyles::smallPixelSize, QFont::Medium));
    m_previewSource->setForegroundRole(QPalette::PlaceholderText);
    m_previewSource->setTextFormat(Qt::PlainText);
    header->addWidget(m_previewSource);
    previewGroup->addLayout(header);

    m_previewBox = new PreviewBox(this);
    m_previewBox->setObjectName(QStringLiteral("confluencePreviewTextLabel"));
    previewGroup->addWidget(m_previewBox);

    auto* fetchRow = new QHBoxLayout;
    fetchRow->setSpacing(8);
    auto* tryLabel = FieldStyles::caption(QStringLiteral("Try a real page:"), this);
    tryLabel->setWordWrap(false);
    fetchRow->addWidget(tryLabel);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("confluencePreviewLineEdit"));
    m_input->setPlaceholderText(QStringLiteral("Paste a page URL"));
    auto* inputField = new BorderedField(m_input, this);
    inputField->setMaximumWidth(maximumInputWidth);
    fetchRow->addWidget(inputField, 1);
    connect(m_input, &QLineEdit::returnPressed, this, &ConfluenceTab::fetchConfluencePreviewPage);
    connect(m_input, &QLineEdit::textChanged, this, &ConfluenceTab::updateFetchControls);
    m_fetchButton = new PushButton(QStringLiteral("fetchConfluencePreviewButton"), QStringLiteral("Fetch"), this);
    connect(m_fetchButton, &QPushButton::clicked, this, &ConfluenceTab::fetchConfluencePreviewPage);
    fetchRow->addWidget(m_fetchButton);
    m_clearButton = new PushButton(QStringLiteral("clearConfluencePreviewButton"), QStringLiteral("Clear"), this);
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        m_previewPage.reset();
        setPreviewError(QString());
        updatePreview();
    });
    fetchRow->addWidget(m_clearButton);
    // The field takes the room first (up to its maximum); the spacer only gets what is left over.
    fetchRow->addStretch(0);
    previewGroup->addLayout(fetchRow);

    m_previewError = new QLabel(this);
    m_previewError->setObjectName(QStringLiteral("confluencePreviewErrorLabel"));
    m_previewError->setFont(FieldStyles::uiFont(FieldStyles::captionPixelSize));
    m_previewError->setTextFormat(Qt::PlainText);
    m_previewError->setWordWrap(true);
    QPalette errorPalette = m_previewError->palette();
    errorPalette.setColor(QPalette::WindowText, FieldStyles::warningColor(errorPalette));
    m_previewError->setPalette(errorPalette);
    m_previewError->setVisible(false);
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
    const auto token = Keychain::loadToken(AppInfo::keychainAccountConfluence);
    if (!token || token->isEmpty()) {
        setPreviewError(QStringLiteral("Set your Confluence API token first (Connection tab)."));
        return;
    }

    QString pageId;
    QString space;
    QString type;
    bool isBlog = false;
    if (const auto ref = ConfluenceClient::extractRef(input, m_settings.baseURL())) {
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
        setPreviewError(QStringLiteral("Paste a Confluence page URL (or a numeric page id)."));
        return;
    }

    setPreviewError(QString());
    m_isFetching = true;
    updateFetchControls();

    const QString baseURL = m_settings.baseURL();
    const QString email = m_settings.email();
    QPointer<ConfluenceTab> self(this);
    Dispatch::toBackground([self, pageId, isBlog, space, type, baseURL, email, token = *token] {
        ConfluenceClient::fetchPage(
            pageId, isBlog, baseURL, email, token,
            [self, pageId, space, type](const ConfluenceClient::ConfluenceFetchResult& result) {
                Dispatch::toMain([self, pageId, space, type, result] {
                    if (!self)
                        return;
                    self->m_isFetching = false;
                    if (result.title) {
                        self->m_previewPage = ConfluencePreview{*result.title, space, type, pageId};
                        self->setPreviewError(QString());
                    } else {
                        self->setPreviewError(result.error.value_or(QStringLiteral("Couldn't fetch that page.")));
                    }
                    self->updatePreview();
                });
            });
    });
}
