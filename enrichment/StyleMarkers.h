// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QList>
#include <QString>

// Private-use characters that mark italic and bold runs inside a rendered display text. Every output format
// converts or removes them; they never reach the clipboard.
namespace Enrichment {
inline constexpr QChar italicOpen = QChar(0xE000);
inline constexpr QChar italicClose = QChar(0xE001);
inline constexpr QChar boldOpen = QChar(0xE002);
inline constexpr QChar boldClose = QChar(0xE003);

/// One stretch of a display text set in one style.
struct StyledRun {
    QString text;
    bool italic = false;
    bool bold = false;

    bool operator==(const StyledRun&) const = default;
};

/// The text without any marker.
QString stripStyleMarkers(const QString& text);
/// The markers as <i>/<b> tags. Escape the text before, so that the tags survive.
QString htmlStyled(const QString& text);
/// The text cut into runs at the markers. Markers are switches, not brackets: a second open keeps the style
/// on, a stray close turns it off, an unclosed style runs to the end. Empty runs are left out.
QList<StyledRun> attributedFromMarked(const QString& text);
} // namespace Enrichment
