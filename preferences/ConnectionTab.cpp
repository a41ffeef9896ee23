// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/ConnectionTab.h"

#include "atlassian/ConnectionCheck.h"
#include "core/AppInfo.h"
#include "core/KeyringQueue.h"
#include "core/Settings.h"
#include "platform/SecretMemory.h"
#include "platform/UrlOpener.h"
#include "preferences/BorderedField.h"
#include "preferences/FieldStyles.h"
#include "preferences/Icons.h"
#include "preferences/PreferencesContext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The host of the Atlassian account site, used in the token link and the instructions.
const QString accountSiteHost = QStringLiteral("id.atlassian.com");

QVBoxLayout* group(QVBoxLayout* parent)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(FieldStyles::groupSpacing);
    layout->setContentsMargins(0, 0, 0, 0);
    parent->addLayout(layout);
    return layout;
}

// The token field's tooltip: where a scoped token for the product is made.
QString tokenHelpText(bool jira)
{
    const QString name = jira ? QStringLiteral("Jira") : QStringLiteral("Confluence");
    QStringList lines{
        QStringLiteral("How to get a scoped %1 API token:").arg(name),
        QStringLiteral("\u2022 Go to ") + accountSiteHost + QStringLiteral(" \u2192 Security \u2192 API tokens"),
        QStringLiteral("\u2022 Click \"Create API token with scopes\" (not the plain button)"),
        QStringLiteral("\u2022 Pick app: %1, then your site").arg(name),
        jira ? QStringLiteral("\u2022 Scope: read:jira-work (add read:me to also show your name in Test Connection)")
             : QStringLiteral("\u2022 Scopes: read:page:confluence and read:space:confluence (short links and "
                              "view-action links name the space only by its id)"),
        QStringLiteral("\u2022 Set a 90-day expiry"),
        QStringLiteral("\u2022 Copy the token, paste it here, click Save Token"),
    };
    if (!jira)
        lines.append(QStringLiteral("(Atlassian tokens are single-product, so this is separate from Jira's.)"));
    return lines.join(QLatin1Char('\n'));
}

QString tokenAgeText(qint64 days)
{
    QString text;
    if (days == 0)
        text = QStringLiteral("Token saved today.");
    else if (days == 1)
        text = QStringLiteral("Token saved 1 day ago.");
    else
        text = QStringLiteral("Token saved ") + QString::number(days) + QStringLiteral(" days ago.");
    if (days >= Settings::tokenRotateNudgeAfterDays)
        text += QStringLiteral(" \u2014 consider rotating.");
    return text;
}

} // namespace

ConnectionResultLine::ConnectionResultLine(QWidget* parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Callout text is a step below the body size.
    m_text->setFont(FieldStyles::uiFont(FieldStyles::codeScale));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setObjectName(QStringLiteral("resultMessageLabel"));
    m_icon->setObjectName(QStringLiteral("resultSymbolLabel"));
    m_icon->setFixedSize(16, 18);
    m_icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1, Qt::AlignTop);
    setVisible(false);
}

void ConnectionResultLine::setResult(const QString& message, bool isError)
{
    m_isError = isError;
    m_text->setText(message);
    const QString symbol = isError ? QStringLiteral("warning") : QStringLiteral("check-circle");
    const QColor color = isError ? FieldStyles::warningColor(palette()) : FieldStyles::successColor(palette());
    m_icon->setPixmap(Icons::symbol(symbol, color, 14).pixmap(14, 14));
    m_icon->setAccessibleName(isError ? QStringLiteral("Warning") : QStringLiteral("Success"));
    setVisible(!message.isEmpty());
    Q_EMIT resultShown(message, isError);
}

QString ConnectionResultLine::message() const
{
    return m_text->text();
}

ConnectionTab::ConnectionTab(const PreferencesContext& context, QWidget* parent)
    : QWidget(parent), m_settings(context.settings), m_keyring(context.keyring), m_http(context.http),
      m_host(context.host)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(FieldStyles::connectionSpacing);

    // Site and account.
    auto* site = group(stack);
    site->addWidget(FieldStyles::fieldLabel(QStringLiteral("Base URL"), this));
    QLineEdit* baseUrl =
        FieldStyles::lineEdit(QStringLiteral("baseUrlLineEdit"), QStringLiteral("https://your-team.atlassian.net"),
                              QStringLiteral("Base URL"), this);
    site->addWidget(baseUrl);
    FieldStyles::bindText(baseUrl, m_settings, &Settings::baseURL, &Settings::setBaseURL, &Settings::baseURLChanged);

    // Further sites: one per line, each with its own cloud ID; the e-mail and the tokens are the same for all.
    auto* others = group(stack);
    others->addWidget(FieldStyles::fieldLabel(QStringLiteral("Other Sites"), this));
    auto* otherSites = new QPlainTextEdit(this);
    otherSites->setObjectName(QStringLiteral("otherSitesTextEdit"));
    otherSites->setAccessibleName(QStringLiteral("Other sites"));
    otherSites->setPlaceholderText(QStringLiteral("https://another-team.atlassian.net"));
    otherSites->setFont(FieldStyles::uiFont(FieldStyles::fieldScale));
    otherSites->setTabChangesFocus(true);
    otherSites->setLineWrapMode(QPlainTextEdit::NoWrap);
    otherSites->setFrameShape(QFrame::NoFrame);
    otherSites->document()->setDocumentMargin(0);
    const int lineHeight = otherSites->fontMetrics().lineSpacing();
    otherSites->setFixedHeight(lineHeight * 3);
    otherSites->setPlainText(m_settings.otherSiteURLs().join(u'\n'));
    connect(otherSites, &QPlainTextEdit::textChanged, this,
            [this, otherSites] { m_settings.setOtherSiteURLs(otherSites->toPlainText().split(u'\n')); });
    connect(&m_settings, &Settings::otherSiteURLsChanged, otherSites, [this, otherSites] {
        // Only a change from elsewhere is shown; the user's own blank lines and spaces stay as typed.
        QStringList typed;
        for (const QString& line : otherSites->toPlainText().split(u'\n')) {
            if (!line.trimmed().isEmpty())
                typed.append(line);
        }
        if (typed != m_settings.otherSiteURLs())
            otherSites->setPlainText(m_settings.otherSiteURLs().join(u'\n'));
    });
    // Framed like the template editors, the other multi-line fields of the window.
    others->addWidget(new BorderedField(otherSites, this));
    others->addWidget(FieldStyles::caption(
        QStringLiteral("One per line. Links of these sites are enriched too, with the same e-mail and tokens."), this));

    auto* account = group(stack);
    account->addWidget(FieldStyles::fieldLabel(QStringLiteral("Atlassian Email"), this));
    QLineEdit* email = FieldStyles::lineEdit(QStringLiteral("emailLineEdit"), QStringLiteral("you@example.com"),
                                             QStringLiteral("Atlassian Email"), this);
    account->addWidget(email);
    FieldStyles::bindText(email, m_settings, &Settings::email, &Settings::setEmail, &Settings::emailChanged);

    auto* link = new QToolButton(this);
    link->setObjectName(QStringLiteral("apiTokensLinkButton"));
    link->setText(QStringLiteral("Create or manage API tokens at ") + accountSiteHost);
    link->setToolTip(QStringLiteral("Opens the Atlassian API tokens page in your browser."));
    link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(FieldStyles::uiFont(FieldStyles::captionScale));
    // The accent colour (the window style gives the text the same), like the General tab's example.
    link->setIcon(Icons::symbol(QStringLiteral("arrow-up-right"), palette().color(QPalette::Highlight), 14));
    link->setIconSize(QSize(14, 14));
    connect(link, &QToolButton::clicked, this, [&urls = context.urls] {
        urls.open(
            QUrl(QStringLiteral("https://") + accountSiteHost + QStringLiteral("/manage-profile/security/api-tokens")));
    });
    stack->addWidget(link, 0, Qt::AlignLeft);

    stack->addWidget(FieldStyles::divider(this));

    addTokenSection(Product::jira, stack);
    stack->addWidget(FieldStyles::divider(this));
    // Confluence token: optional, and a token of its own because Atlassian's scoped tokens cover one product.
    addTokenSection(Product::confluence, stack);

    connect(&m_settings, &Settings::tokenSavedAtChanged, this, &ConnectionTab::updateTokenAgeLine);
    updateTokenAgeLine();
    m_watched = window();
    m_watched->installEventFilter(this);
}

// The two token sections differ only in their texts and names; the Jira one also shows the token's age.
void ConnectionTab::addTokenSection(Product product, QVBoxLayout* stack)
{
    const bool jira = product == Product::jira;
    // Most texts and names are the same but for the product's name.
    const QString name = jira ? QStringLiteral("Jira") : QStringLiteral("Confluence");
    const QString id = name.toLower();
    auto* section = group(stack);
    section->addWidget(
        FieldStyles::sectionHeader(jira ? QStringLiteral("Jira") : QStringLiteral("Confluence (optional)"), this));
    section->addWidget(FieldStyles::fieldLabel(QStringLiteral("API Token"), this));
    QLineEdit* token = FieldStyles::lineEdit(id + QStringLiteral("TokenLineEdit"),
                                             QStringLiteral("Paste your scoped %1 token here").arg(name),
                                             name + QStringLiteral(" API token"), this);
    token->setEchoMode(QLineEdit::Password);
    token->setToolTip(tokenHelpText(jira));
    m_tokenFields.append({product, token});
    loadStoredToken(product, token);
    section->addWidget(token);
    section->addWidget(FieldStyles::caption(
        jira ? QStringLiteral("Scoped token with the read:jira-work scope. Hover the field for instructions.")
             : QStringLiteral("A separate scoped token with the read:page:confluence and read:space:confluence "
                              "scopes. Leave blank to skip Confluence links. Hover the field for instructions."),
        this));
    if (jira) {
        m_tokenAge = new QLabel(this);
        m_tokenAge->setObjectName(QStringLiteral("tokenAgeLabel"));
        m_tokenAge->setFont(FieldStyles::uiFont(FieldStyles::captionScale));
        m_tokenAge->setTextFormat(Qt::PlainText);
        m_tokenAge->setWordWrap(true);
        section->addWidget(m_tokenAge);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* saveButton =
        FieldStyles::button(QStringLiteral("save%1TokenButton").arg(name), QStringLiteral("Save Token"), this, true);
    auto* testButton = FieldStyles::button(QStringLiteral("test%1ConnectionButton").arg(name),
                                           QStringLiteral("Test Connection"), this);
    saveButton->setAccessibleName(QStringLiteral("Save %1 token").arg(name));
    testButton->setAccessibleName(QStringLiteral("Test %1 connection").arg(name));
    buttons->addWidget(saveButton);
    buttons->addWidget(testButton);
    buttons->addStretch(1);
    section->addLayout(buttons);
    auto* result = new ConnectionResultLine(this);
    result->setObjectName(id + QStringLiteral("ResultLine"));
    section->addWidget(result);

    // Each line of a save or a test shows on the result line.
    const ConnectionCheck::ReportHandler show = [this, jira, result](const ConnectionCheck::Report& report) {
        result->setResult(report.message, report.isError);
        // The status icon's age badge follows the Jira token's date (also after a failed save).
        if (jira && report.step == ConnectionCheck::Report::Step::save)
            m_host.refreshTrayIcon();
    };
    // Saving stores the trimmed token (or removes a blank one) on the keyring queue; the result line shows the
    // outcome when the keyring has answered.
    auto save = [this, product, token, show] {
        ConnectionCheck::saveToken(m_settings, m_keyring, product, token->text(), this, show);
    };
    connect(token, &QLineEdit::returnPressed, this, save);
    connect(saveButton, &QPushButton::clicked, this, save);
    // Testing saves first, then discovers the site's cloud ID and probes the token, all off the main thread.
    connect(testButton, &QPushButton::clicked, this, [this, product, token, show] {
        ConnectionCheck::test(m_settings, m_keyring, m_http, product, token->text(), this, show);
    });
}

// The stored token fills the field when the keyring answers, unless the user has typed there meanwhile.
void ConnectionTab::loadStoredToken(Product product, QLineEdit* field)
{
    ++m_pendingTokenReads;
    m_keyring.loadToken(product == Product::jira ? AppInfo::keychainAccount : AppInfo::keychainAccountConfluence, this,
                        [this, field](const KeyringQueue::TokenRead& read) {
                            if (read.status == KeyringQueue::TokenRead::Status::found && !field->isModified())
                                field->setText(read.token);
                            --m_pendingTokenReads;
                        });
}

void ConnectionTab::showEvent(QShowEvent* event)
{
    // The day count moves on by itself; a window left open overnight shows the new count when shown again.
    updateTokenAgeLine();
    QWidget::showEvent(event);
}

// The fields' tokens go when the window closes, also when another tab is showing, and come from the keyring again
// when it opens. Another tab chosen hides only this one, which keeps them. The outermost widget above the tab when
// it is made (the Preferences view) is hidden and shown with the window it is put in.
bool ConnectionTab::eventFilter(QObject* watched, QEvent* event)
{
    // A widget that was never shown can be told it is hidden (while it is being built): nothing closed then.
    if (watched == m_watched && event->type() == QEvent::Show)
        m_watchedShown = true;
    if (watched == m_watched && event->type() == QEvent::Hide && m_watchedShown && !m_tokensDropped) {
        m_watchedShown = false;
        // The field's copy is taken first: once the field has let go of the buffer, this copy is its one holder,
        // which wipes it.
        for (const auto& [product, field] : std::as_const(m_tokenFields)) {
            QString held = field->text();
            field->clear();
            field->setModified(false);
            SecretMemory::wipe(held);
        }
        m_tokensDropped = true;
    } else if (watched == m_watched && event->type() == QEvent::Show && m_tokensDropped) {
        m_tokensDropped = false;
        for (const auto& [product, field] : std::as_const(m_tokenFields))
            loadStoredToken(product, field);
    }
    return QWidget::eventFilter(watched, event);
}

void ConnectionTab::updateTokenAgeLine()
{
    const auto days = m_settings.daysSinceTokenSaved();
    m_tokenAge->setVisible(days.has_value());
    if (!days) {
        m_tokenAge->clear();
        return;
    }
    m_tokenAge->setText(tokenAgeText(*days));
    const bool nudge = *days >= Settings::tokenRotateNudgeAfterDays;
    m_tokenAge->setProperty("rotationNudge", nudge);
    if (nudge) {
        QPalette palette = m_tokenAge->palette();
        palette.setColor(QPalette::WindowText, FieldStyles::warningColor(palette));
        m_tokenAge->setPalette(palette);
        m_tokenAge->setForegroundRole(QPalette::WindowText);
    } else {
        m_tokenAge->setPalette(palette());
        m_tokenAge->setForegroundRole(QPalette::PlaceholderText);
    }
}
