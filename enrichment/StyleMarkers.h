// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// Private-use characters that mark italic and bold runs inside a rendered display text. Every output format
// converts or removes them; they never reach the clipboard.
namespace Enrichment {
inline constexpr QChar italicOpen = QChar(0xE000);
inline constexpr QChar italicClose = QChar(0xE001);
inline constexpr QChar boldOpen = QChar(0xE002);
inline constexpr QChar boldClose = QChar(0xE003);

QString stripStyleMarkers(const QString& text);
QString markdownStyled(const QString& text);
/// HTML-escaped text with the markers as <i>/<b> elements.
QString htmlStyled(const QString& text);
} // namespace Enrichment
