// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PasteFormat.h"
#include "enrichment/StyleMarkers.h"

#include <QColor>
#include <QList>
#include <QString>

class ExampleLabel;
class QFont;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPalette;
class QPushButton;
class QToolButton;
class QWidget;
class Settings;

// The few text styles and distances every Preferences tab shares, so the five tabs read as one window.
// Distances are in device-independent pixels (the window is laid out to a fixed 720 × 520 frame); text
// sizes are relative to the desktop's own font, so a user who sets a larger font gets larger text.
namespace FieldStyles {
/// Outer margin of every tab's content inside the detail pane.
inline constexpr int contentMargin = 28;
/// Spacing of the tabs' top-level stacks.
inline constexpr int generalSpacing = 24;
inline constexpr int templateSpacing = 20;
inline constexpr int accountSpacing = 24;
inline constexpr int connectionSpacing = 16;
/// A section: its header above a body.
inline constexpr int sectionSpacing = 12;
/// A label, its control and the caption under it.
inline constexpr int groupSpacing = 6;

/// Text sizes relative to the desktop font, which plays the part of the 13-point body text.
inline constexpr qreal headerScale = 12.0 / 13.0;
inline constexpr qreal labelScale = 14.0 / 13.0;
inline constexpr qreal fieldScale = 14.0 / 13.0;
inline constexpr qreal captionScale = 1.0;
inline constexpr qreal smallScale = 11.0 / 13.0;
inline constexpr qreal codeScale = 12.0 / 13.0;

/// The desktop's UI font scaled by scale, at the given weight.
QFont uiFont(qreal scale, int weight = 400);
/// The desktop's fixed-pitch font at the size of the UI font scaled by scale.
QFont monospaceFont(qreal scale);
/// For emoji: the colour emoji font first, so a pictograph that the UI font also draws in outline (many
/// faces do) shows in colour.
QFont emojiFont(qreal scale);

// Secondary text and symbols take the palette's placeholder-text colour and the accent is its highlight, so
// both follow light and dark palettes; only warnings and success marks need colours of their own.
/// Warnings and rotation nudges.
QColor warningColor(const QPalette& palette);
/// Success marks.
QColor successColor(const QPalette& palette);

/// Section title: upper case, small semibold, secondary colour, letter spacing 0.8.
QLabel* sectionHeader(const QString& title, QWidget* parent = nullptr);
/// Field label: medium weight, primary colour.
QLabel* fieldLabel(const QString& text, QWidget* parent = nullptr);
/// Caption under a control: secondary colour, wrapping. Spans between backticks show in a monospaced code
/// style without the backticks.
QLabel* caption(const QString& text, QWidget* parent = nullptr);
/// A section of a tab: its header above body, sectionSpacing apart.
QWidget* section(const QString& title, QLayout* body, QWidget* parent);
/// A live example beside its caption ("Example:", "Link:"), the caption at the top left in its natural width.
QHBoxLayout* exampleRow(const QString& captionText, ExampleLabel* example, QWidget* parent);
/// The previews show a rendered template the way the rich link will look: the italic and bold markers become
/// styled runs and never show as characters. Rich text for a QLabel: each run HTML-escaped, line breaks and
/// runs of spaces kept, <i>/<b> around styled runs.
QString markedHtml(const QString& marked);
/// The runs HTML-escaped, with <i>/<b> around styled runs.
QString runsHtml(const QList<Enrichment::StyledRun>& runs);
/// Installs, once per process, the roles screen readers are told for the Preferences window's own widgets,
/// which Qt would otherwise report as anonymous fillers: the segmented pickers are groups, the example lines
/// are text, the corner handle of the template editor is a grip, the hairlines are separators. Cheap to call
/// again.
void installAccessibleRoles();
/// A one-pixel hairline between sections.
QFrame* divider(QWidget* parent);
/// A one-line field in the field font, named for screen readers.
QLineEdit* lineEdit(const QString& objectName, const QString& placeholder, const QString& accessibleName,
                    QWidget* parent);
/// Binds a field both ways to a Settings text: edits write through at once, outside changes show up.
void bindText(QLineEdit* edit, Settings& settings, QString (Settings::*get)() const,
              void (Settings::*set)(const QString&), void (Settings::*changed)());
/// A picker of formats bound both ways to a Settings format: a pick writes through at once, outside changes
/// move the selection.
QWidget* formatPicker(const QString& objectName, const QString& accessibleName, const QList<PasteFormat>& formats,
                      Settings& settings, PasteFormat (Settings::*get)() const, void (Settings::*set)(PasteFormat),
                      void (Settings::*changed)(), QWidget* parent);
/// A push button of the window's style; a prominent one is filled with the accent colour. Return in a
/// field of the same tab belongs to that field, so no button is an automatic default.
QPushButton* button(const QString& objectName, const QString& text, QWidget* parent, bool prominent = false);
/// A borderless tool button showing one symbol (or a symbol and text), named for screen readers.
QToolButton* borderlessButton(const QString& objectName, const QString& accessibleName, QWidget* parent);
} // namespace FieldStyles
