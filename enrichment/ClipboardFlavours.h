// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Pasteboard;

// The link flavours some copies offer instead of text: file managers, drag sources and some browsers' link
// copies put only a URI list or a Mozilla URL on the clipboard. Their links are read as candidates after the
// plain text and the HTML.
namespace ClipboardFlavours {
/// The URI list type (RFC 2483) and the Mozilla URL type.
inline const QString uriList = QStringLiteral("text/uri-list");
inline const QString mozUrl = QStringLiteral("text/x-moz-url");

/// The URIs of a text/uri-list: one per line (CRLF, or a bare LF as some programs write), comment lines
/// (starting with "#") and blank lines skipped, each trimmed.
QStringList uriListLinks(const QByteArray& bytes);
/// The URL of a text/x-moz-url: UTF-16 (little-endian unless a byte-order mark says otherwise; UTF-8 when it
/// holds no zero byte), the URL on the first line and the title on the second.
std::optional<QString> mozUrlLink(const QByteArray& bytes);
/// The links of the clipboard's URI list and Mozilla URL, one per line, each once; nothing when it offers
/// neither or they hold no link.
std::optional<QString> linkText(Pasteboard& pasteboard);
/// A clipboard that holds only this text, for reading links found elsewhere the way copied text is read.
std::unique_ptr<Pasteboard> asCopiedText(const QString& text);
} // namespace ClipboardFlavours
