// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

class QFont;
class QFrame;
class QLabel;
class QPalette;
class QWidget;

// The few text styles and distances every Preferences tab shares, so the five tabs read as one window.
// Sizes are in device-independent pixels: the window is laid out to a fixed 720 × 520 frame.
namespace FieldStyles {
/// Outer margin of every tab's content inside the detail pane.
inline constexpr int contentMargin = 28;
/// Spacing of the tabs' top-level stacks.
inline constexpr int generalSpacing = 24;
inline constexpr int jiraSpacing = 20;
inline constexpr int confluenceSpacing = 20;
inline constexpr int accountSpacing = 24;
inline constexpr int connectionSpacing = 16;
/// A section: its header above a body.
inline constexpr int sectionSpacing = 12;
/// A label, its control and the caption under it.
inline constexpr int groupSpacing = 6;
/// Minimum height of push buttons and segmented controls (the desktop's "large" control size).
inline constexpr int controlHeight = 28;

/// Pixel sizes of the text styles.
inline constexpr int headerPixelSize = 12;
inline constexpr int labelPixelSize = 14;
inline constexpr int fieldPixelSize = 14;
inline constexpr int captionPixelSize = 13;
inline constexpr int smallPixelSize = 11;

/// The desktop's UI font at the given pixel size and weight.
QFont uiFont(int pixelSize, int weight = 400);
/// The desktop's fixed-pitch font at the given pixel size.
QFont monospaceFont(int pixelSize);

/// Secondary text: the palette's placeholder-text colour, so it follows light and dark palettes.
QColor secondaryColor(const QPalette& palette);
/// The accent colour (the palette's highlight).
QColor accentColor(const QPalette& palette);
/// Warnings and rotation nudges.
QColor warningColor(const QPalette& palette);
/// Success marks.
QColor successColor(const QPalette& palette);

/// Section title: upper case, 12 px semibold, secondary colour, letter spacing 0.8.
QLabel* sectionHeader(const QString& title, QWidget* parent = nullptr);
/// Field label: 14 px medium, primary colour.
QLabel* fieldLabel(const QString& text, QWidget* parent = nullptr);
/// Caption under a control: 13 px, secondary colour, wrapping. Spans between backticks show in a
/// monospaced code style without the backticks.
QLabel* caption(const QString& text, QWidget* parent = nullptr);
/// The caption text as rich text (HTML-escaped, backtick spans as code).
QString captionHtml(const QString& text);
/// A one-pixel hairline between sections: the text colour at an eighth of its strength.
QFrame* divider(QWidget* parent);
} // namespace FieldStyles
