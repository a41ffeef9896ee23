// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/ExampleLabel.h"

#include "preferences/FieldStyles.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using Enrichment::StyledRun;

namespace {
QString joined(const QList<StyledRun>& runs)
{
    QString text;
    for (const StyledRun& run : runs)
        text += run.text;
    return text;
}

// The first n characters (UTF-16 units, never splitting a surrogate pair) across runs.
QList<StyledRun> head(const QList<StyledRun>& runs, qsizetype n)
{
    QList<StyledRun> out;
    for (const StyledRun& run : runs) {
        if (n <= 0)
            break;
        StyledRun part = run;
        if (part.text.size() > n) {
            qsizetype cut = n;
            if (cut > 0 && part.text.at(cut - 1).isHighSurrogate())
                --cut;
            part.text.truncate(cut);
        }
        n -= run.text.size();
        out.append(part);
    }
    return out;
}

QList<StyledRun> tail(const QList<StyledRun>& runs, qsizetype n)
{
    QList<StyledRun> out;
    for (qsizetype i = runs.size() - 1; i >= 0 && n > 0; --i) {
        StyledRun part = runs.at(i);
        if (part.text.size() > n) {
            qsizetype from = part.text.size() - n;
            if (part.text.at(from).isLowSurrogate())
                ++from;
            part.text = part.text.mid(from);
        }
        n -= runs.at(i).text.size();
        out.prepend(part);
    }
    return out;
}
} // namespace

ExampleLabel::ExampleLabel(QWidget* parent) : QWidget(parent)
{
    FieldStyles::installAccessibleRoles();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFont(FieldStyles::uiFont(FieldStyles::captionScale));
}

void ExampleLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elide = mode;
    refresh();
}

void ExampleLabel::setContent(const QList<StyledRun>& runs, Look look)
{
    m_runs = runs;
    m_look = look;
    setFont(look == Look::code ? FieldStyles::monospaceFont(FieldStyles::codeScale)
                               : FieldStyles::uiFont(FieldStyles::captionScale));
    refresh();
}

void ExampleLabel::setContent(const QString& text, Look look)
{
    setContent(QList<StyledRun>{StyledRun{text}}, look);
}

QString ExampleLabel::fullText() const
{
    return joined(m_runs);
}

QString ExampleLabel::html(const QList<StyledRun>& runs) const
{
    QColor color = palette().color(QPalette::WindowText);
    if (m_look == Look::link)
        color = palette().color(QPalette::Highlight);
    else if (m_look == Look::secondary)
        color = palette().color(QPalette::PlaceholderText);
    return QStringLiteral("<span style=\"color: %1;%2 white-space: pre-wrap;\">%3</span>")
        .arg(color.name(QColor::HexArgb),
             m_look == Look::link ? QStringLiteral(" text-decoration: underline;") : QString(),
             FieldStyles::runsHtml(runs));
}

void ExampleLabel::prepare(QTextDocument& document, const QString& html, int width) const
{
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setHtml(html);
    document.setTextWidth(std::max(1, width));
}

int ExampleLabel::lineCount(const QString& html, int width) const
{
    QTextDocument document;
    prepare(document, html, width);
    document.documentLayout()->documentSize(); // lays the text out
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout() ? block.layout()->lineCount() : 0;
    return lines;
}

QList<StyledRun> ExampleLabel::fitted(int width) const
{
    if (width <= 0 || lineCount(html(m_runs), width) <= maximumLines)
        return m_runs;
    const QString ellipsis(QChar(0x2026));
    const qsizetype total = joined(m_runs).size();
    auto shortened = [&](qsizetype keep) {
        QList<StyledRun> out;
        if (m_elide == Qt::ElideMiddle) {
            out = head(m_runs, keep - keep / 2);
            StyledRun mark = out.isEmpty() ? StyledRun{} : out.last();
            mark.text = ellipsis;
            out.append(mark);
            out.append(tail(m_runs, keep / 2));
        } else {
            out = head(m_runs, keep);
            if (out.isEmpty())
                out.append(StyledRun{});
            out.last().text += ellipsis;
        }
        return out;
    };
    // The longest shortening that still fits.
    qsizetype low = 0;
    qsizetype high = total;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (lineCount(html(shortened(mid)), width) <= maximumLines)
            low = mid;
        else
            high = mid - 1;
    }
    return shortened(low);
}

void ExampleLabel::refresh()
{
    m_shown = fitted(width());
    setToolTip(m_shown == m_runs ? QString() : fullText());
    setAccessibleName(fullText());
    updateGeometry();
    update();
}

int ExampleLabel::heightForWidth(int width) const
{
    QTextDocument document;
    prepare(document, html(fitted(width)), width);
    return static_cast<int>(std::ceil(document.size().height()));
}

QSize ExampleLabel::sizeHint() const
{
    const int w = width() > 0 ? width() : 300;
    return {w, heightForWidth(w)};
}

QSize ExampleLabel::minimumSizeHint() const
{
    return {40, QFontMetrics(font()).height()};
}

void ExampleLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void ExampleLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
}

void ExampleLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QTextDocument document;
    prepare(document, html(m_shown), width());
    document.drawContents(&painter, QRectF(rect()));
}
