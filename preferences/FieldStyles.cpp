// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/FieldStyles.h"

#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace FieldStyles {

QFont uiFont(int pixelSize, int weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QFont monospaceFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

QColor secondaryColor(const QPalette& palette)
{
    return palette.color(QPalette::PlaceholderText);
}

QColor accentColor(const QPalette& palette)
{
    return palette.color(QPalette::Highlight);
}

QColor warningColor(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xD9, 0x6C, 0x00);
}

QColor successColor(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? QColor(0x32, 0xD7, 0x4B) : QColor(0x1E, 0x9E, 0x3A);
}

namespace {
void useSecondaryText(QLabel* label)
{
    // The placeholder role is the palette's own secondary text; it follows light/dark switches.
    label->setForegroundRole(QPalette::PlaceholderText);
}
} // namespace

QLabel* sectionHeader(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title.toUpper(), parent);
    QFont font = uiFont(headerPixelSize, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    useSecondaryText(label);
    return label;
}

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(uiFont(labelPixelSize, QFont::Medium));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString captionHtml(const QString& text)
{
    QString html;
    const QStringList parts = text.split(QLatin1Char('`'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString escaped = parts.at(i).toHtmlEscaped();
        // Odd pieces sat between backticks; an unmatched final backtick leaves its tail as plain text.
        if (i % 2 == 1 && i + 1 < parts.size()) {
            html += QStringLiteral("<code style=\"font-family: '%1'; font-size: 12px;\">%2</code>")
                        .arg(QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toHtmlEscaped(), escaped);
        } else {
            if (i % 2 == 1)
                html += QStringLiteral("`");
            html += escaped;
        }
    }
    return html;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(uiFont(captionPixelSize));
    if (text.contains(QLatin1Char('`'))) {
        label->setTextFormat(Qt::RichText);
        label->setText(captionHtml(text));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    }
    label->setWordWrap(true);
    label->setAccessibleName(QString(text).remove(QLatin1Char('`')));
    useSecondaryText(label);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.5 * 0.25);
    palette.setColor(QPalette::WindowText, color);
    line->setPalette(palette);
    return line;
}

} // namespace FieldStyles
