// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/AccountTab.h"

#include "atlassian/AccountClient.h"
#include "core/PasteFormat.h"
#include "core/Settings.h"
#include "enrichment/Clipboard.h"
#include "preferences/ExampleLabel.h"
#include "preferences/FieldStyles.h"
#include "preferences/SegmentedControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

const QString AccountTab::sampleId = QStringLiteral("0123456789abcdef01234567");
const QString AccountTab::exampleBaseURL = QStringLiteral("https://admin.example.com/records/");
const QString AccountTab::noBaseURLText = QStringLiteral("Set a base URL above to enable ID links.");

namespace {
QWidget* section(const QString& title, QLayout* body, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(FieldStyles::sectionSpacing);
    layout->addWidget(FieldStyles::sectionHeader(title, widget));
    body->setSpacing(FieldStyles::groupSpacing);
    layout->addLayout(body);
    return widget;
}

// The caption at the left of a two-line example that elides in the middle.
QHBoxLayout* exampleRow(const QString& captionText, ExampleLabel* example, QWidget* parent)
{
    example->setMaximumLines(2);
    example->setElideMode(Qt::ElideMiddle);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* caption = FieldStyles::caption(captionText, parent);
    caption->setWordWrap(false);
    caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(caption, 0, Qt::AlignTop);
    row->addWidget(example, 1, Qt::AlignTop);
    return row;
}

std::optional<AccountRef> sampleRef(const Settings& settings)
{
    const QString base = AccountClient::normalizedBase(settings.accountBaseURL());
    if (base.isEmpty())
        return std::nullopt;
    return AccountClient::extractRef(AccountTab::sampleId, base);
}
} // namespace

AccountTab::AccountTab(Settings& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("accountSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(FieldStyles::accountSpacing);

    auto* linksBody = new QVBoxLayout;
    linksBody->addWidget(FieldStyles::fieldLabel(QStringLiteral("Base URL"), this));
    m_baseURL = new QLineEdit;
    m_baseURL->setObjectName(QStringLiteral("accountBaseURLLineEdit"));
    m_baseURL->setPlaceholderText(exampleBaseURL);
    m_baseURL->setText(m_settings.accountBaseURL());
    m_baseURL->setAccessibleName(QStringLiteral("Base URL"));
    m_baseURL->setFont(FieldStyles::uiFont(FieldStyles::fieldScale));
    linksBody->addWidget(m_baseURL);
    linksBody->addWidget(FieldStyles::caption(
        QStringLiteral("Copy a 24-character hex id (e.g. a MongoDB ObjectId), hit your hotkey, and it pastes a link "
                       "to this URL + the id \u2014 no API call or token needed. A trailing slash is added "
                       "automatically. Leave blank to turn ID links off."),
        this));
    m_link = new ExampleLabel(this);
    m_link->setObjectName(QStringLiteral("accountLinkExampleLabel"));
    linksBody->addLayout(exampleRow(QStringLiteral("Link:"), m_link, this));
    layout->addWidget(section(QStringLiteral("ID links"), linksBody, this));

    auto* formatBody = new QVBoxLayout;
    QStringList names;
    for (PasteFormat format : PasteFormats::accountFormats())
        names.append(PasteFormats::displayName(format));
    m_formatPicker = new SegmentedControl(names, this);
    m_formatPicker->setObjectName(QStringLiteral("accountPasteFormatSegmentedControl"));
    m_formatPicker->setAccessibleName(QStringLiteral("ID link paste format"));
    m_formatPicker->setCurrentIndex(
        static_cast<int>(PasteFormats::accountFormats().indexOf(m_settings.accountPasteFormat())));
    formatBody->addWidget(m_formatPicker, 0, Qt::AlignLeft);
    formatBody->addWidget(FieldStyles::caption(
        QStringLiteral("ID links have their own format (Jira/Confluence keep the General setting). URL Only pastes "
                       "just the address \u2014 ideal for a browser bar. The others show the id as the link text."),
        this));
    m_pasteExample = new ExampleLabel(this);
    m_pasteExample->setObjectName(QStringLiteral("accountPasteExampleLabel"));
    formatBody->addLayout(exampleRow(QStringLiteral("Pastes as:"), m_pasteExample, this));
    layout->addWidget(section(QStringLiteral("Paste format"), formatBody, this));

    // Stored as typed: normalisation happens where the base is read.
    connect(m_baseURL, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.setAccountBaseURL(text); });
    connect(m_formatPicker, &SegmentedControl::activated, this,
            [this](int index) { m_settings.setAccountPasteFormat(PasteFormats::accountFormats().at(index)); });
    connect(&m_settings, &Settings::accountBaseURLChanged, this, [this] {
        if (m_baseURL->text() != m_settings.accountBaseURL())
            m_baseURL->setText(m_settings.accountBaseURL());
        refreshExamples();
    });
    connect(&m_settings, &Settings::accountPasteFormatChanged, this, [this] {
        m_formatPicker->setCurrentIndex(
            static_cast<int>(PasteFormats::accountFormats().indexOf(m_settings.accountPasteFormat())));
        refreshExamples();
    });
    refreshExamples();
}

void AccountTab::refreshExamples()
{
    const std::optional<AccountRef> ref = sampleRef(m_settings);
    if (!ref) {
        m_link->setContent(noBaseURLText, ExampleLabel::Look::body);
        m_pasteExample->setContent(noBaseURLText, ExampleLabel::Look::secondary);
        return;
    }
    m_link->setContent(ref->url, ExampleLabel::Look::body);
    const PasteFormat format = m_settings.accountPasteFormat();
    if (format == PasteFormat::richLink)
        m_pasteExample->setContent(ref->id, ExampleLabel::Look::link);
    else
        m_pasteExample->setContent(Clipboard::plainRepresentation(ref->id, ref->url, format), ExampleLabel::Look::code);
}
