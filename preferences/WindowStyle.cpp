// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/WindowStyle.h"

#include "preferences/FieldStyles.h"
#include "preferences/Icons.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPalette>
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
} // namespace

void WindowStyle::install(QWidget* root)
{
    auto* style = new WindowStyle(root);
    root->installEventFilter(style);
    style->apply();
}

WindowStyle::WindowStyle(QWidget* root) : QObject(root), m_root(root) {}

int WindowStyle::controlHeight()
{
    // One line of field text, 7 px above and below it, and the 1 px border.
    const int needed = QFontMetrics(FieldStyles::uiFont(FieldStyles::fieldScale)).height() + 2 * 7 + 2;
    return std::max(36, needed);
}

bool WindowStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_root) {
        switch (event->type()) {
        case QEvent::ApplicationPaletteChange:
        case QEvent::ApplicationFontChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
            apply();
            break;
        default:
            break;
        }
    }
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
    const QColor disabledText = p.color(QPalette::Disabled, QPalette::WindowText);
    const bool dark = window.lightnessF() < 0.5;

    const QColor buttonFill = dark ? blend(window, text, 0.14) : base;
    const QColor buttonHover = dark ? blend(window, text, 0.20) : blend(base, text, 0.04);
    const QColor buttonDown = dark ? blend(window, text, 0.26) : blend(base, text, 0.10);
    const QColor track = blend(window, text, dark ? 0.10 : 0.075);
    const QColor knob = dark ? blend(window, text, 0.30) : base;
    const QColor sidebar = blend(window, text, dark ? 0.05 : 0.035);
    // The inner height of a field or button: the border (1 px, or 2 px with focus) and 1 px of padding
    // that the wider focus border takes over, so focus never moves the text.
    const int inner = controlHeight - 4;

    QString sheet;
    auto rule = [&sheet](const QString& selector, const QString& body) {
        sheet += selector + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
    };

    // Fields.
    rule(QStringLiteral("QLineEdit"),
         QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 7px; padding: 1px 10px;"
                        " min-height: %4px; selection-background-color: %5; selection-color: %6;")
             .arg(css(base), css(p.color(QPalette::Text)), css(text, 0.22))
             .arg(inner)
             .arg(css(accent), css(accentText)));
    rule(QStringLiteral("QLineEdit:focus"), QStringLiteral("border: 2px solid %1; padding: 0px 9px;").arg(css(accent)));
    rule(QStringLiteral("QLineEdit:disabled"), QStringLiteral("color: %1;").arg(css(disabledText)));
    rule(QStringLiteral("BorderedField"),
         QStringLiteral("background: %1; border: 1px solid %2; border-radius: 7px; padding: 1px;")
             .arg(css(base), css(text, 0.22)));
    rule(QStringLiteral("BorderedField[focused=\"true\"]"),
         QStringLiteral("border: 2px solid %1; padding: 0px;").arg(css(accent)));
    rule(QStringLiteral("TemplateField"),
         QStringLiteral("background: transparent; border: none; color: %1; selection-background-color: %2;"
                        " selection-color: %3;")
             .arg(css(p.color(QPalette::Text)), css(accent), css(accentText)));

    // Push buttons, one height with the fields beside them.
    rule(QStringLiteral("QPushButton"),
         QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 7px; padding: 1px 14px;"
                        " min-height: %4px; min-width: 40px;")
             .arg(css(buttonFill), css(p.color(QPalette::ButtonText)), css(text, dark ? 0.18 : 0.22))
             .arg(inner));
    rule(QStringLiteral("QPushButton:hover"), QStringLiteral("background: %1;").arg(css(buttonHover)));
    rule(QStringLiteral("QPushButton:pressed, QPushButton:checked"),
         QStringLiteral("background: %1;").arg(css(buttonDown)));
    rule(QStringLiteral("QPushButton:focus"),
         QStringLiteral("border: 2px solid %1; padding: 0px 13px;").arg(css(accent)));
    rule(QStringLiteral("QPushButton:disabled"),
         QStringLiteral("color: %1; background: %2;").arg(css(disabledText), css(buttonFill, 0.6)));
    rule(QStringLiteral("QPushButton[prominent=\"true\"]"),
         QStringLiteral("background: %1; color: %2; border-color: %3;")
             .arg(css(accent), css(accentText), css(accent.darker(125))));
    rule(QStringLiteral("QPushButton[prominent=\"true\"]:hover"),
         QStringLiteral("background: %1;").arg(css(accent.lighter(108))));
    rule(QStringLiteral("QPushButton[prominent=\"true\"]:pressed"),
         QStringLiteral("background: %1;").arg(css(accent.darker(115))));
    rule(QStringLiteral("QPushButton[prominent=\"true\"]:focus"),
         QStringLiteral("border: 2px solid %1;").arg(css(dark ? accentText : accent.darker(160))));

    // Segments: exclusive checkable buttons joined in one track, the checked one raised.
    rule(QStringLiteral("SegmentedControl"),
         QStringLiteral("border: none; margin: 0px; padding: 0px; background: transparent;"));
    rule(QStringLiteral("SegmentedControl QPushButton"),
         QStringLiteral("background: %1; border: 1px solid %2; border-radius: 0px; border-left-width: 0px;"
                        " padding: 1px 14px;")
             .arg(css(track), css(text, 0.16)));
    rule(QStringLiteral("SegmentedControl QPushButton[segment=\"first\"]"),
         QStringLiteral("border-left-width: 1px; border-top-left-radius: 7px; border-bottom-left-radius: 7px;"));
    rule(QStringLiteral("SegmentedControl QPushButton[segment=\"last\"]"),
         QStringLiteral("border-top-right-radius: 7px; border-bottom-right-radius: 7px;"));
    rule(QStringLiteral("SegmentedControl QPushButton:hover"),
         QStringLiteral("background: %1;").arg(css(blend(track, text, 0.05))));
    rule(QStringLiteral("SegmentedControl QPushButton:checked"),
         QStringLiteral("background: %1; border-color: %2;").arg(css(knob), css(text, 0.30)));
    rule(QStringLiteral("SegmentedControl QPushButton:focus"),
         QStringLiteral("border: 2px solid %1; padding: 0px 13px;").arg(css(accent)));

    // Borderless symbol buttons.
    rule(QStringLiteral("QToolButton"),
         QStringLiteral("border: 1px solid transparent; border-radius: 5px; padding: 3px; background: transparent;"
                        " color: %1;")
             .arg(css(p.color(QPalette::ButtonText))));
    rule(QStringLiteral("QToolButton:hover"), QStringLiteral("background: %1;").arg(css(text, 0.08)));
    rule(QStringLiteral("QToolButton:pressed"), QStringLiteral("background: %1;").arg(css(text, 0.16)));
    rule(QStringLiteral("QToolButton:focus"), QStringLiteral("border: 2px solid %1; padding: 2px;").arg(css(accent)));
    rule(QStringLiteral("QToolButton#apiTokensLinkButton"), QStringLiteral("color: %1;").arg(css(accent)));

    // Switches: a check box whose indicator is a rounded track with a knob.
    rule(QStringLiteral("QCheckBox"), QStringLiteral("spacing: 10px; color: %1;").arg(css(text)));
    rule(QStringLiteral("QCheckBox::indicator"),
         QStringLiteral("width: 34px; height: 20px; border: 2px solid %1; border-radius: 12px;"
                        " background: %1; image: url(%2);")
             .arg(css(blend(window, text, dark ? 0.22 : 0.14)), Icons::path(QStringLiteral("switch-off"))));
    rule(QStringLiteral("QCheckBox::indicator:checked"),
         QStringLiteral("background: %1; border-color: %1; image: url(%2);")
             .arg(css(accent), Icons::path(QStringLiteral("switch-on"))));
    rule(QStringLiteral("QCheckBox::indicator:focus"),
         QStringLiteral("border-color: %1;").arg(css(dark ? accent.lighter(150) : accent.darker(150))));
    rule(QStringLiteral("QCheckBox::indicator:disabled"), QStringLiteral("background: %1;").arg(css(text, 0.08)));

    // The sidebar.
    rule(QStringLiteral("QListView#sidebarList"),
         QStringLiteral("background: %1; border: none; border-right: 1px solid %2; padding: 10px 9px 0px 9px;"
                        " outline: none; color: %3;")
             .arg(css(sidebar), css(text, 0.12), css(text)));
    rule(QStringLiteral("QListView#sidebarList::item"),
         QStringLiteral("border-radius: 8px; padding: 0px 8px; margin-bottom: 2px; color: %1;").arg(css(text)));
    rule(QStringLiteral("QListView#sidebarList::item:hover"), QStringLiteral("background: %1;").arg(css(accent, 0.14)));
    rule(QStringLiteral("QListView#sidebarList::item:selected"),
         QStringLiteral("background: %1; color: #ffffff;").arg(css(accent)));

    // Boxes and lines.
    rule(QStringLiteral("QFrame#divider"), QStringLiteral("background: %1; border: none;").arg(css(text, 0.12)));
    rule(QStringLiteral("PreviewBox"),
         QStringLiteral("background: %1; border: 1px solid %2; border-radius: 8px; padding: 11px; color: %3;")
             .arg(css(base), css(text, 0.12), css(p.color(QPalette::Text))));
    rule(QStringLiteral("AutocompleteList, EmojiPicker"),
         QStringLiteral("background: %1; border: 1px solid %2;").arg(css(base), css(text, 0.22)));
    rule(QStringLiteral("AutocompleteList QTreeWidget, EmojiPicker QListWidget"),
         QStringLiteral("background: transparent; border: none; outline: none; color: %1;")
             .arg(css(p.color(QPalette::Text))));
    rule(QStringLiteral("AutocompleteList QTreeWidget::item"), QStringLiteral("border: none; padding: 0px 12px;"));
    rule(QStringLiteral("EmojiPicker QListWidget::item"), QStringLiteral("border: none; border-radius: 5px;"));
    rule(QStringLiteral("AutocompleteList QTreeWidget::item:hover, EmojiPicker QListWidget::item:hover"),
         QStringLiteral("background: %1;").arg(css(accent, 0.12)));
    rule(QStringLiteral("AutocompleteList QTreeWidget::item:selected, EmojiPicker QListWidget::item:selected"),
         QStringLiteral("background: %1; color: %2;").arg(css(accent), css(accentText)));

    // Scroll bars: a clear track and one darker handle, so a handle that fills most of the track is not
    // mistaken for a thumb parked at the end.
    rule(QStringLiteral("QScrollBar:vertical"),
         QStringLiteral("background: transparent; width: 12px; margin: 0px; border: none;"));
    rule(QStringLiteral("QScrollBar::handle:vertical"),
         QStringLiteral("background: %1; min-height: 32px; border-radius: 3px; margin: 3px;").arg(css(text, 0.32)));
    rule(QStringLiteral("QScrollBar::handle:vertical:hover"), QStringLiteral("background: %1;").arg(css(text, 0.48)));
    rule(QStringLiteral("QScrollBar::handle:vertical:pressed"), QStringLiteral("background: %1;").arg(css(text, 0.6)));
    rule(QStringLiteral("QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"),
         QStringLiteral("height: 0px; border: none;"));
    rule(QStringLiteral("QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"),
         QStringLiteral("background: none;"));
    // The template editor's bar stops short of the resize grip in the field's corner.
    rule(QStringLiteral("TemplateField QScrollBar:vertical"), QStringLiteral("margin-bottom: 14px;"));
    return sheet;
}
