// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/FieldStyles.h"

#include "core/Settings.h"
#include "preferences/ExampleLabel.h"
#include "preferences/SegmentedControl.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace FieldStyles {

namespace {
QAccessibleInterface* accessibleRole(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("SegmentedControl"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (className == QLatin1String("ExampleLabel"))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    if (className == QLatin1String("ResizeGrip"))
        return new QAccessibleWidget(widget, QAccessible::Grip);
    // A frame is only the template editor's border (the editor inside is what is read) or a hairline.
    if (className == QLatin1String("BorderedField"))
        return new QAccessibleWidget(widget, QAccessible::Client);
    if (className == QLatin1String("QFrame") && widget->objectName() == QLatin1String("divider"))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    return nullptr;
}
QFont scaled(QFont font, qreal scale)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * scale));
    return font;
}
// The caption text as rich text (HTML-escaped, backtick spans as code).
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

QWidget* section(const QString& title, QLayout* body, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(sectionSpacing);
    layout->addWidget(sectionHeader(title, widget));
    layout->addLayout(body);
    return widget;
}

QHBoxLayout* exampleRow(const QString& captionText, ExampleLabel* example, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel* label = caption(captionText, parent);
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(label, 0, Qt::AlignTop);
    row->addWidget(example, 1, Qt::AlignTop);
    return row;
}

QString runsHtml(const QList<Enrichment::StyledRun>& runs)
{
    QString body;
    for (const auto& run : runs) {
        QString piece = run.text.toHtmlEscaped();
        if (run.italic)
            piece = QStringLiteral("<i>") + piece + QStringLiteral("</i>");
        if (run.bold)
            piece = QStringLiteral("<b>") + piece + QStringLiteral("</b>");
        body += piece;
    }
    return body;
}

QString markedHtml(const QString& marked)
{
    // pre-wrap keeps the template's spaces and any pasted line break while still wrapping long lines.
    return QStringLiteral("<span style=\"white-space: pre-wrap;\">") +
           runsHtml(Enrichment::attributedFromMarked(marked)) + QStringLiteral("</span>");
}

void installAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleRole);
        return true;
    }();
    Q_UNUSED(installed);
}

QFrame* divider(QWidget* parent)
{
    installAccessibleRoles();
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    return line;
}

QLineEdit* lineEdit(const QString& objectName, const QString& placeholder, const QString& accessibleName,
                    QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(accessibleName);
    edit->setFont(uiFont(fieldScale));
    return edit;
}

void bindText(QLineEdit* edit, Settings& settings, QString (Settings::*get)() const,
              void (Settings::*set)(const QString&), void (Settings::*changed)())
{
    edit->setText((settings.*get)());
    QObject::connect(edit, &QLineEdit::textEdited, &settings,
                     [&settings, set](const QString& text) { (settings.*set)(text); });
    QObject::connect(&settings, changed, edit, [edit, &settings, get] {
        const QString value = (settings.*get)();
        if (edit->text() != value)
            edit->setText(value);
    });
}

QWidget* formatPicker(const QString& objectName, const QString& accessibleName, const QList<PasteFormat>& formats,
                      Settings& settings, PasteFormat (Settings::*get)() const, void (Settings::*set)(PasteFormat),
                      void (Settings::*changed)(), QWidget* parent)
{
    QStringList names;
    for (PasteFormat format : formats)
        names.append(PasteFormats::displayName(format));
    auto* picker = new SegmentedControl(names, parent);
    picker->setObjectName(objectName);
    picker->setAccessibleName(accessibleName);
    auto select = [picker, formats, &settings, get] {
        picker->setCurrentIndex(static_cast<int>(formats.indexOf((settings.*get)())));
    };
    select();
    QObject::connect(picker, &SegmentedControl::activated, &settings,
                     [&settings, set, formats](int index) { (settings.*set)(formats.at(index)); });
    QObject::connect(&settings, changed, picker, select);
    return picker;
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
