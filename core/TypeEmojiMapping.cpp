// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TypeEmojiMapping.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QByteArray jsonString(const QString& text)
{
    // QJsonDocument sorts object keys; the rows keep their documented key order, so each object is spelled
    // out here and only the string escaping is borrowed.
    QByteArray quoted = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return quoted.mid(1, quoted.size() - 2);
}
} // namespace

QJsonObject TypeEmojiMapping::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), uuidText(id)}, {QStringLiteral("type"), type}, {QStringLiteral("emoji"), emoji}};
}

std::optional<TypeEmojiMapping> TypeEmojiMapping::fromJson(const QJsonObject& object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue type = object.value(QStringLiteral("type"));
    const QJsonValue emoji = object.value(QStringLiteral("emoji"));
    if (!id.isString() || !type.isString() || !emoji.isString())
        return std::nullopt;
    // Only the bare 8-4-4-4-12 form that encodeList writes is a UUID here (either case); QUuid alone would
    // also take braces or a 32-digit run without hyphens.
    const QString text = id.toString();
    const QUuid uuid = QUuid::fromString(text);
    if (text.size() != 36 || uuid.toString(QUuid::WithoutBraces).compare(text, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return TypeEmojiMapping{uuid, type.toString(), emoji.toString()};
}

QByteArray TypeEmojiMapping::encodeList(const QList<TypeEmojiMapping>& rows)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            out += ',';
        const auto& row = rows.at(i);
        out += "{\"id\":" + jsonString(uuidText(row.id)) + ",\"type\":" + jsonString(row.type) +
               ",\"emoji\":" + jsonString(row.emoji) + '}';
    }
    out += ']';
    return out;
}

std::optional<QList<TypeEmojiMapping>> TypeEmojiMapping::decodeList(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<TypeEmojiMapping> rows;
    const QJsonArray array = document.array();
    for (const auto& value : array) {
        if (!value.isObject())
            return std::nullopt;
        auto row = fromJson(value.toObject());
        if (!row)
            return std::nullopt;
        rows.append(*row);
    }
    return rows;
}
