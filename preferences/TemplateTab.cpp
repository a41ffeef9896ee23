// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/TemplateTab.h"

#include "atlassian/ClientContext.h"
#include "core/KeyringQueue.h"
#include "core/Settings.h"
#include "preferences/BorderedField.h"
#include "preferences/ChipButton.h"
#include "preferences/FieldStyles.h"
#include "preferences/PreferencesContext.h"
#include "preferences/PreviewBox.h"
#include "preferences/TemplateField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TemplateTab::TemplateTab(const PreferencesContext& context, const EditorSetup& setup, QWidget* parent)
    : QWidget(parent), m_settings(context.settings), m_keyring(context.keyring), m_http(context.http)
{
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(FieldStyles::templateSpacing);

    auto* group = new QVBoxLayout;
    group->setSpacing(8);
    group->addWidget(FieldStyles::fieldLabel(tr("Display format"), this));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_templateField = new TemplateField(this);
    m_templateField->setObjectName(setup.fieldName);
    m_templateField->setPlaceholders(setup.placeholders);
    m_templateField->setTemplateText(setup.text);
    m_templateField->setFixedHeight(m_fieldHeight);
    m_templateField->setAccessibleName(tr("Display format"));
    m_editorFrame = new BorderedField(m_templateField, this);
    row->addWidget(m_editorFrame, 1);
    m_resetButton = FieldStyles::button(setup.resetName, tr("Reset"), this);
    m_resetButton->setToolTip(tr("Restore the default template."));
    row->addWidget(m_resetButton);
    group->addLayout(row);
    group->addWidget(ChipButton::row(setup.placeholders, m_templateField, this));
    group->addWidget(FieldStyles::caption(setup.caption, this));
    m_stack->addLayout(group);
    connect(m_templateField, &TemplateField::contentHeightReported, this, [this](int height) {
        // The field grows to fit what is typed but never shrinks by itself; a drag in progress has the say.
        if (!m_isResizingField && height > m_fieldHeight)
            setFieldHeight(height);
    });
}

void TemplateTab::addPreviewHeader(const QString& sourceName)
{
    m_previewGroup = new QVBoxLayout;
    m_previewGroup->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(FieldStyles::sectionHeader(tr("Preview"), this));
    header->addStretch(1);
    m_previewSource = new QLabel(this);
    m_previewSource->setObjectName(sourceName);
    m_previewSource->setFont(FieldStyles::uiFont(FieldStyles::smallScale, QFont::Medium));
    m_previewSource->setForegroundRole(QPalette::PlaceholderText);
    m_previewSource->setTextFormat(Qt::PlainText);
    header->addWidget(m_previewSource);
    m_previewGroup->addLayout(header);
    m_stack->addLayout(m_previewGroup);
}

void TemplateTab::addPreviewBody(const FetchSetup& setup)
{
    m_previewBox = new PreviewBox(this);
    m_previewBox->setObjectName(setup.boxName);
    m_previewGroup->addWidget(m_previewBox);

    m_fetchRow = new QHBoxLayout;
    m_fetchRow->setSpacing(8);
    auto* tryLabel = FieldStyles::caption(setup.caption, this);
    tryLabel->setWordWrap(false);
    m_fetchRow->addWidget(tryLabel);
    m_input = FieldStyles::lineEdit(setup.inputName, setup.inputPlaceholder, setup.caption.chopped(1), this);
    m_fetchRow->addWidget(m_input);
    m_fetchButton = FieldStyles::button(setup.fetchName, tr("Fetch"), this);
    m_fetchRow->addWidget(m_fetchButton);
    m_clearButton = FieldStyles::button(setup.clearName, tr("Clear"), this);
    QSizePolicy keepRoom = m_clearButton->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_clearButton->setSizePolicy(keepRoom);
    m_fetchRow->addWidget(m_clearButton);
    m_previewGroup->addLayout(m_fetchRow);
    connect(m_input, &QLineEdit::returnPressed, this, &TemplateTab::fetch);
    connect(m_input, &QLineEdit::textChanged, this, &TemplateTab::updateFetchControls);
    connect(m_fetchButton, &QPushButton::clicked, this, &TemplateTab::fetch);
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        setPreviewError(QString());
        clearFetched();
    });

    m_previewError = new QLabel(this);
    m_previewError->setObjectName(setup.errorName);
    m_previewError->setFont(FieldStyles::uiFont(FieldStyles::captionScale));
    m_previewError->setTextFormat(Qt::PlainText);
    m_previewError->setWordWrap(true);
    QPalette palette = m_previewError->palette();
    palette.setColor(QPalette::WindowText, FieldStyles::warningColor(palette));
    m_previewError->setPalette(palette);
    m_previewError->setVisible(false);
    m_previewGroup->addWidget(m_previewError);
}

void TemplateTab::setFieldHeight(int height)
{
    m_fieldHeight = height;
    m_templateField->setFixedHeight(height);
}

void TemplateTab::updateFetchControls()
{
    m_fetchButton->setText(m_isFetching ? tr("Fetching\u2026") : tr("Fetch"));
    m_fetchButton->setEnabled(!m_isFetching && !m_input->text().trimmed().isEmpty());
    m_clearButton->setVisible(showsFetched());
}

void TemplateTab::setPreviewError(const QString& error)
{
    m_previewError->setText(error);
    m_previewError->setVisible(!error.isEmpty());
}

void TemplateTab::fetchWithToken(const QString& account, const QString& unreadable, const QString& missing,
                                 const std::function<void(const ClientContext&)>& fetch)
{
    if (m_settings.email().isEmpty()) {
        setPreviewError(tr("Set your Atlassian email first."));
        return;
    }
    // Busy from the keyring read on: the keyring may be locked and take a while.
    m_isFetching = true;
    updateFetchControls();
    const ClientContext captured = ClientContext::capture(m_settings, m_http);
    m_keyring.loadToken(
        account, this, [this, captured, unreadable, missing, fetch](const KeyringQueue::TokenRead& read) {
            if (read.status != KeyringQueue::TokenRead::Status::found || read.token.isEmpty()) {
                m_isFetching = false;
                setPreviewError(read.status == KeyringQueue::TokenRead::Status::unavailable ? unreadable : missing);
                updateFetchControls();
                return;
            }
            ClientContext context = captured;
            context.token = read.token;
            fetch(context);
        });
}

void TemplateTab::endFetch(const std::optional<QString>& discoveredCloudId)
{
    m_isFetching = false;
    if (discoveredCloudId)
        m_settings.setCloudId(*discoveredCloudId);
}
