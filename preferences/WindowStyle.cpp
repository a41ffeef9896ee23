// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/WindowStyle.h"

#include "preferences/FieldStyles.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QWidget>

namespace {
QColor blend(const QColor& a, const QColor& b, qreal k)
{
    return QColor::fromRgbF(a.redF() * (1 - k) + b.redF() * k, a.greenF() * (1 - k) + b.greenF() * k,
                            a.blueF() * (1 - k) + b.blueF() * k);
}

QString css(QColor color, qreal alpha = 1.0)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color.name(QColor::HexArgb);
}

// The height of a one-line field or a push button: 36, or more when the desktop font needs it.
int controlHeight()
{
    // One line of field text, 7 px above and below it, and the 1 px border.
    const int needed = QFontMetrics(FieldStyles::uiFont(FieldStyles::fieldScale)).height() + 2 * 7 + 2;
    return std::max(36, needed);
}
} // namespace

void WindowStyle::install(QWidget* root)
{
    auto* style = new WindowStyle(root);
    root->installEventFilter(style);
    style->apply();
}

WindowStyle::WindowStyle(QWidget* root) : QObject(root), m_root(root) {}

bool WindowStyle::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_root && (type == QEvent::ApplicationPaletteChange || type == QEvent::ApplicationFontChange ||
                              type == QEvent::PaletteChange || type == QEvent::FontChange))
        apply();
    return QObject::eventFilter(watched, event);
}

void WindowStyle::apply()
{
    // Built from the application palette: the root's own palette is the sheet's output, not its input.
    const QString sheet = styleSheet(QApplication::palette(), controlHeight());
    if (sheet == m_applied)
        return;
    m_applied = sheet;
    m_root->setStyleSheet(sheet);
}

QString WindowStyle::styleSheet(const QPalette& p, int controlHeight)
{
    const QColor window = p.color(QPalette::Window);
    const QColor text = p.color(QPalette::WindowText);
    const QColor base = p.color(QPalette::Base);
    const QColor accent = p.color(QPalette::Highlight);
    const QColor accentText = p.color(QPalette::HighlightedText);
    const bool dark = window.lightnessF() < 0.5;
    const QColor buttonFill = dark ? blend(window, text, 0.14) : base;
    const QColor track = blend(window, text, dark ? 0.10 : 0.075);

    // Each @name of the sheet in the resources, and what it stands for in this palette.
    const QHash<QString, QString> values{
        {QStringLiteral("inner"), QString::number(controlHeight - 4) + QStringLiteral("px")},
        {QStringLiteral("base"), css(base)},
        {QStringLiteral("baseText"), css(p.color(QPalette::Text))},
        {QStringLiteral("windowText"), css(text)},
        {QStringLiteral("border"), css(text, 0.22)},
        {QStringLiteral("hairline"), css(text, 0.12)},
        {QStringLiteral("accent"), css(accent)},
        {QStringLiteral("accentText"), css(accentText)},
        {QStringLiteral("disabledText"), css(p.color(QPalette::Disabled, QPalette::WindowText))},
        {QStringLiteral("buttonFill"), css(buttonFill)},
        {QStringLiteral("buttonText"), css(p.color(QPalette::ButtonText))},
        {QStringLiteral("buttonBorder"), css(text, dark ? 0.18 : 0.22)},
        {QStringLiteral("buttonHover"), css(dark ? blend(window, text, 0.20) : blend(base, text, 0.04))},
        {QStringLiteral("buttonDown"), css(dark ? blend(window, text, 0.26) : blend(base, text, 0.10))},
        {QStringLiteral("buttonDisabled"), css(buttonFill, 0.6)},
        {QStringLiteral("prominentBorder"), css(accent.darker(125))},
        {QStringLiteral("prominentHover"), css(accent.lighter(108))},
        {QStringLiteral("prominentDown"), css(accent.darker(115))},
        {QStringLiteral("prominentFocus"), css(dark ? accentText : accent.darker(160))},
        {QStringLiteral("track"), css(track)},
        {QStringLiteral("segmentBorder"), css(text, 0.16)},
        {QStringLiteral("segmentHover"), css(blend(track, text, 0.05))},
        {QStringLiteral("knob"), css(dark ? blend(window, text, 0.30) : base)},
        {QStringLiteral("segmentCheckedBorder"), css(text, 0.30)},
        {QStringLiteral("hoverTint"), css(text, 0.08)},
        {QStringLiteral("pressTint"), css(text, 0.16)},
        {QStringLiteral("switchTrack"), css(blend(window, text, dark ? 0.22 : 0.14))},
        {QStringLiteral("switchFocus"), css(dark ? accent.lighter(150) : accent.darker(150))},
        {QStringLiteral("sidebar"), css(blend(window, text, dark ? 0.05 : 0.035))},
        {QStringLiteral("sidebarHover"), css(accent, 0.14)},
        {QStringLiteral("popupHover"), css(accent, 0.12)},
        {QStringLiteral("scrollHandle"), css(text, 0.32)},
        {QStringLiteral("scrollHandleHover"), css(text, 0.48)},
        {QStringLiteral("scrollHandlePressed"), css(text, 0.6)},
    };
    static const QString source = [] {
        QFile file(QStringLiteral(":/preferences/data/window.qss"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    QString sheet;
    qsizetype from = 0;
    static const QRegularExpression name(QStringLiteral("@([A-Za-z]+)"));
    for (const QRegularExpressionMatch& match : name.globalMatch(source)) {
        sheet += QStringView(source).mid(from, match.capturedStart() - from);
        sheet += values.value(match.captured(1), match.captured());
        from = match.capturedEnd();
    }
    sheet += QStringView(source).mid(from);
    return sheet;
}
