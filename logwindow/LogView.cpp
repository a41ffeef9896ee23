// SPDX-License-Identifier: GPL-3.0-or-later
#include "logwindow/LogView.h"

#include "core/LogStore.h"
#include "platform/Pasteboard.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QFont smallFont(QFont font)
{
    font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 13.0 / 14.0 : 9.0);
    return font;
}

} // namespace

LogView::LogView(LogStore& store, Pasteboard& pasteboard, QWidget* parent)
    : QWidget(parent), m_store(store), m_pasteboard(pasteboard)
{
    setObjectName(QStringLiteral("logView"));
    // The log's frame: the window can grow, never shrink below it.
    setMinimumSize(minimumWidth, minimumHeight);
    resize(minimumWidth, minimumHeight);

    auto* title = new QLabel(tr("Activity Log"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setFont(smallFont(m_countLabel->font()));
    m_countLabel->setForegroundRole(QPalette::PlaceholderText);

    m_copyAllButton = new QPushButton(tr("Copy All"), this);
    m_copyAllButton->setObjectName(QStringLiteral("copyAllButton"));
    m_clearButton = new QPushButton(tr("Clear"), this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    connect(m_copyAllButton, &QPushButton::clicked, this, &LogView::copyAll);
    connect(m_clearButton, &QPushButton::clicked, this, [this] { m_store.clear(); });

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 16, 10);
    header->setSpacing(8);
    header->addWidget(title);
    header->addWidget(m_countLabel);
    header->addStretch(1);
    header->addWidget(m_copyAllButton);
    header->addWidget(m_clearButton);

    m_emptyStateLabel =
        new QLabel(tr("No activity yet. Trigger the hotkey or click Test Connection to see entries here."), this);
    m_emptyStateLabel->setObjectName(QStringLiteral("emptyStateLabel"));
    m_emptyStateLabel->setWordWrap(true);
    m_emptyStateLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_emptyStateLabel->setContentsMargins(0, 0, 0, 0);
    m_emptyStateLabel->setForegroundRole(QPalette::PlaceholderText);
    // The list's own margins (16 at the sides, 12 above) plus the default margin around the text.
    auto* emptyState = new QWidget(this);
    emptyState->setObjectName(QStringLiteral("emptyState"));
    emptyState->setBackgroundRole(QPalette::Base);
    emptyState->setAutoFillBackground(true);
    auto* emptyLayout = new QVBoxLayout(emptyState);
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    emptyLayout->setContentsMargins(16 + margin, 12 + margin, 16 + margin, 12 + margin);
    emptyLayout->addWidget(m_emptyStateLabel);
    emptyLayout->addStretch(1);

    // One read-only rich-text document rather than a widget per row: 200 rows stay cheap to rebuild, and
    // the user can select across lines to quote them.
    m_list = new QTextBrowser(this);
    m_list->setObjectName(QStringLiteral("logTextBrowser"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setOpenLinks(false);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setFont(smallFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)));
    m_list->viewport()->setAutoFillBackground(true);
    m_list->setAccessibleName(tr("Activity log"));

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(emptyState);
    m_stack->addWidget(m_list);

    auto* footerText = new QLabel(tr("Tokens are never logged. Safe to share when reporting a bug."), this);
    footerText->setObjectName(QStringLiteral("footerLabel"));
    footerText->setFont(smallFont(footerText->font()));
    footerText->setForegroundRole(QPalette::PlaceholderText);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 8, 16, 8);
    footer->addWidget(footerText);
    footer->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(divider(this));
    layout->addWidget(m_stack, 1);
    layout->addWidget(divider(this));
    layout->addLayout(footer);

    connect(&m_store, &LogStore::entriesChanged, this, &LogView::refresh);
    refresh();
}

void LogView::copyAll()
{
    Pasteboard& pasteboard = m_pasteboard;
    pasteboard.clearContents();
    pasteboard.setString(m_store.formattedAll(), PasteboardType::string);
    setCopied(true);
    // Every press schedules its own reset; the first one due puts the title back.
    QTimer::singleShot(copiedResetMs, this, [this] { setCopied(false); });
}

void LogView::setCopied(bool copied)
{
    m_copied = copied;
    m_copyAllButton->setText(copied ? tr("Copied \u2713") : tr("Copy All"));
}

void LogView::refresh()
{
    const QList<LogStore::Entry>& entries = m_store.entries();
    m_countLabel->setText(tr("%1 entries (last %2 kept)").arg(entries.size()).arg(LogStore::maxEntries));
    m_copyAllButton->setEnabled(!entries.isEmpty());
    m_clearButton->setEnabled(!entries.isEmpty());

    // A closed window keeps only its counts current; the list is rebuilt when it is shown again, so a
    // busy log costs nothing while nobody watches it.
    if (!isVisible() && !m_lastEntryId.isNull()) {
        m_listStale = true;
        return;
    }
    rebuildList();
}

void LogView::rebuildList()
{
    m_listStale = false;
    const QList<LogStore::Entry>& entries = m_store.entries();
    if (entries.isEmpty()) {
        m_list->clear();
        m_lastEntryId = QUuid();
        m_stack->setCurrentIndex(0);
        return;
    }

    // The secondary colour is the text colour at partial opacity; the alpha is what makes it grey.
    const QColor grey = palette().color(QPalette::PlaceholderText);
    const QString secondary =
        QStringLiteral("rgba(%1, %2, %3, %4)").arg(grey.red()).arg(grey.green()).arg(grey.blue()).arg(grey.alpha());
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\" width=\"100%\">");
    for (const LogStore::Entry& entry : entries) {
        html += QStringLiteral("<tr><td valign=\"top\" style=\"color:%1; padding-right:10px; white-space:pre\">")
                    .arg(secondary) +
                LogStore::formatTime(entry.date).toHtmlEscaped() +
                QStringLiteral("</td><td valign=\"top\" width=\"100%\" style=\"white-space:pre-wrap\">") +
                entry.message.toHtmlEscaped() + QStringLiteral("</td></tr>");
    }
    html += QStringLiteral("</table>");

    const int previousScroll = m_list->verticalScrollBar()->value();
    m_list->setHtml(html);
    QTextFrameFormat margins = m_list->document()->rootFrame()->frameFormat();
    margins.setMargin(0);
    margins.setLeftMargin(16);
    margins.setRightMargin(16);
    margins.setTopMargin(12);
    margins.setBottomMargin(12);
    m_list->document()->rootFrame()->setFrameFormat(margins);
    m_stack->setCurrentWidget(m_list);

    // Follow the log whenever a new line arrives, also once the log is full and the oldest line drops out.
    // The log that is already there when the view is first built keeps its top in view.
    const QUuid newest = entries.constLast().id;
    const bool newLine = newest != m_lastEntryId && (m_builtOnce || isVisible());
    m_lastEntryId = newest;
    m_builtOnce = true;
    if (newLine)
        scrollToLastEntry();
    else
        m_list->verticalScrollBar()->setValue(previousScroll);
}

void LogView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_listStale)
        rebuildList();
}

void LogView::scrollToLastEntry()
{
    // Lay the document out now so the scroll range covers the new row.
    m_list->document()->size();
    m_list->verticalScrollBar()->setValue(m_list->verticalScrollBar()->maximum());
}
