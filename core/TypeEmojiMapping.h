// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One row of the issue-type emoji table. Rows are compared by all three fields; a row made without an id
// gets a fresh random one.
struct TypeEmojiMapping {
    QUuid id = QUuid::createUuid();
    QString type;
    QString emoji;

    bool operator==(const TypeEmojiMapping&) const = default;

    /// {"id": "<UPPER-CASE UUID>", "type": ..., "emoji": ...}
    QJsonObject toJson() const;
    /// Nothing when a key is missing, a value is not a string or "id" is not a 36-character UUID.
    static std::optional<TypeEmojiMapping> fromJson(const QJsonObject& object);

    /// The JSON array of the rows, keys in the order id, type, emoji.
    static QByteArray encodeList(const QList<TypeEmojiMapping>& rows);
    /// Nothing when the data is not a JSON array of valid rows (one bad row fails the whole list).
    static std::optional<QList<TypeEmojiMapping>> decodeList(const QByteArray& data);
};
