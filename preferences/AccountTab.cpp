// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/AccountTab.h"

#include "atlassian/AccountClient.h"
#include "core/PasteFormat.h"
#include "core/Settings.h"
#include "enrichment/Clipboard.h"
#include "preferences/ExampleLabel.h"
#include "preferences/FieldStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString sampleId = QStringLiteral("0123456789abcdef01234567");
const QString exampleBaseURL = QStringLiteral("https://admin.example.com/records/"); // the field's placeholder
const char* const noBaseURLText = QT_TRANSLATE_NOOP("AccountTab", "Set a base URL above to enable ID links.");

std::optional<AccountRef> sampleRef(const Settings& settings)
{
    const QString base = AccountClient::normalizedBase(settings.accountBaseURL());
    if (base.isEmpty())
        return std::nullopt;
    return AccountClient::extractRef(sampleId, base);
}
} // namespace

AccountTab::AccountTab(Settings& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(FieldStyles::accountSpacing);

    auto* linksBody = new QVBoxLayout;
    linksBody->setSpacing(FieldStyles::groupSpacing);
    linksBody->addWidget(FieldStyles::fieldLabel(tr("Base URL"), this));
    QLineEdit* baseURL =
        FieldStyles::lineEdit(QStringLiteral("accountBaseURLLineEdit"), exampleBaseURL, tr("Base URL"), this);
    // Stored as typed: normalisation happens where the base is read.
    FieldStyles::bindText(baseURL, m_settings, &Settings::accountBaseURL, &Settings::setAccountBaseURL,
                          &Settings::accountBaseURLChanged);
    linksBody->addWidget(baseURL);
    linksBody->addWidget(FieldStyles::caption(
        tr("Copy a 24-character hex id (e.g. a MongoDB ObjectId), hit your hotkey, and it pastes a link "
           "to this URL + the id \u2014 no API call or token needed. A trailing slash is added "
           "automatically. Leave blank to turn ID links off."),
        this));
    m_link = new ExampleLabel(this);
    m_link->setObjectName(QStringLiteral("accountLinkExampleLabel"));
    // Both examples shorten in the middle, so the start and the end of a long address stay in view.
    m_link->setElideMode(Qt::ElideMiddle);
    linksBody->addLayout(FieldStyles::exampleRow(tr("Link:"), m_link, this));
    layout->addWidget(FieldStyles::section(tr("ID links"), linksBody, this));

    auto* formatBody = new QVBoxLayout;
    formatBody->setSpacing(FieldStyles::groupSpacing);
    formatBody->addWidget(
        FieldStyles::formatPicker(QStringLiteral("accountPasteFormatSegmentedControl"), tr("ID link paste format"),
                                  PasteFormats::accountFormats(), m_settings, &Settings::accountPasteFormat,
                                  &Settings::setAccountPasteFormat, &Settings::accountPasteFormatChanged, this),
        0, Qt::AlignLeft);
    formatBody->addWidget(FieldStyles::caption(
        tr("ID links have their own format (Jira/Confluence keep the General setting). URL Only pastes "
           "just the address \u2014 ideal for a browser bar. The others show the id as the link text."),
        this));
    m_pasteExample = new ExampleLabel(this);
    m_pasteExample->setObjectName(QStringLiteral("accountPasteExampleLabel"));
    m_pasteExample->setElideMode(Qt::ElideMiddle);
    formatBody->addLayout(FieldStyles::exampleRow(tr("Pastes as:"), m_pasteExample, this));
    layout->addWidget(FieldStyles::section(tr("Paste format"), formatBody, this));

    for (auto signal : {&Settings::accountBaseURLChanged, &Settings::accountPasteFormatChanged})
        connect(&m_settings, signal, this, &AccountTab::refreshExamples);
    refreshExamples();
}

void AccountTab::refreshExamples()
{
    const std::optional<AccountRef> ref = sampleRef(m_settings);
    if (!ref) {
        m_link->setContent(tr(noBaseURLText), ExampleLabel::Look::body);
        m_pasteExample->setContent(tr(noBaseURLText), ExampleLabel::Look::secondary);
        return;
    }
    m_link->setContent(ref->url, ExampleLabel::Look::body);
    const PasteFormat format = m_settings.accountPasteFormat();
    if (format == PasteFormat::richLink)
        m_pasteExample->setContent(ref->id, ExampleLabel::Look::link);
    else
        m_pasteExample->setContent(Clipboard::plainRepresentation(ref->id, ref->url, format), ExampleLabel::Look::code);
}
