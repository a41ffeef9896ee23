// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/FieldStyles.h"

#include "preferences/AccessibleRoles.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

namespace FieldStyles {

namespace {
QFont scaled(QFont font, qreal scale)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * scale));
    return font;
}
} // namespace

QFont uiFont(qreal scale, int weight)
{
    QFont font = scaled(QApplication::font(), scale);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QFont monospaceFont(qreal scale)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont ui = QApplication::font();
    if (ui.pointSizeF() > 0)
        font.setPointSizeF(ui.pointSizeF() * scale);
    else
        font = scaled(font, scale);
    return font;
}

QFont emojiFont(qreal scale)
{
    QFont font = uiFont(scale);
    font.setFamilies({QStringLiteral("Noto Color Emoji"), font.family()});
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
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xB8, 0x5C, 0x00);
}

QColor successColor(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? QColor(0x32, 0xD7, 0x4B) : QColor(0x1E, 0x8E, 0x3A);
}

QLabel* sectionHeader(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title.toUpper(), parent);
    QFont font = uiFont(headerScale, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    // Read as a heading, in the words shown before upper-casing.
    label->setAccessibleName(title);
    return label;
}

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(uiFont(labelScale, QFont::Medium));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString captionHtml(const QString& text)
{
    QString html;
    const QStringList parts = text.split(QLatin1Char('`'));
    const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toHtmlEscaped();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString escaped = parts.at(i).toHtmlEscaped();
        // Odd pieces sat between backticks; an unmatched final backtick leaves its tail as plain text.
        if (i % 2 == 1 && i + 1 < parts.size()) {
            html += QStringLiteral("<code style=\"font-family: '%1';\">%2</code>").arg(family, escaped);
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
    label->setFont(uiFont(captionScale));
    if (text.contains(QLatin1Char('`'))) {
        label->setTextFormat(Qt::RichText);
        label->setText(captionHtml(text));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    }
    label->setWordWrap(true);
    label->setAccessibleName(QString(text).remove(QLatin1Char('`')));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QFrame* divider(QWidget* parent)
{
    AccessibleRoles::install();
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    return line;
}

QPushButton* button(const QString& objectName, const QString& text, QWidget* parent, bool prominent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    b->setProperty("prominent", prominent);
    return b;
}

QToolButton* borderlessButton(const QString& objectName, const QString& accessibleName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setAutoRaise(true);
    b->setIconSize(QSize(16, 16));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAccessibleName(accessibleName);
    return b;
}

} // namespace FieldStyles
