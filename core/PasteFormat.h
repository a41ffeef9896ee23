// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

// How an enriched link is written to the clipboard.
enum class PasteFormat { richLink, markdown, plainText, urlOnly };

namespace PasteFormats {
/// The stored and logged name: "richLink", "markdown", "plainText", "urlOnly".
QString rawValue(PasteFormat format);
/// The name shown to the user: "Rich Link", "Markdown", "Plain Text", "URL Only".
QString displayName(PasteFormat format);
/// The case whose raw value is exactly the text, if any.
std::optional<PasteFormat> fromRawValue(const QString& raw);
/// Every case in declaration order.
const QList<PasteFormat>& allCases();
/// Offered for Jira and Confluence links.
const QList<PasteFormat>& linkFormats();
/// Offered for ID links.
const QList<PasteFormat>& accountFormats();
} // namespace PasteFormats
