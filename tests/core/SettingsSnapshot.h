// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HotkeyFormat.h"
#include "core/Settings.h"

#include <QJsonArray>
#include <QJsonObject>

// Every value Settings holds, in one comparable JSON object (formats by raw value, the token date in
// milliseconds), so a test can compare two loads or print what a separate process read.
inline QJsonObject settingsSnapshot(const Settings& s)
{
    QJsonArray rows;
    for (const TypeEmojiMapping& row : s.typeEmojiMappings())
        rows.append(row.toJson());
    const auto tokenDate = s.tokenSavedAt();
    return QJsonObject{
        {QStringLiteral("baseURL"), s.baseURL()},
        {QStringLiteral("email"), s.email()},
        {QStringLiteral("cloudId"), s.cloudId()},
        {QStringLiteral("hotkey"), HotkeyFormat::portableText(s.hotkey())},
        {QStringLiteral("hotkey2"), HotkeyFormat::portableText(s.hotkey2())},
        {QStringLiteral("displayTemplate"), s.displayTemplate()},
        {QStringLiteral("confluenceTemplate"), s.confluenceTemplate()},
        {QStringLiteral("accountBaseURL"), s.accountBaseURL()},
        {QStringLiteral("pasteFormat"), PasteFormats::rawValue(s.pasteFormat())},
        {QStringLiteral("accountPasteFormat"), PasteFormats::rawValue(s.accountPasteFormat())},
        {QStringLiteral("restoreClipboardAfterPaste"), s.restoreClipboardAfterPaste()},
        {QStringLiteral("commentEmoji"), s.commentEmoji()},
        {QStringLiteral("typeEmojiMappings"), rows},
        {QStringLiteral("tokenSavedAt"),
         tokenDate ? QJsonValue(QString::number(tokenDate->toMSecsSinceEpoch())) : QJsonValue()},
        {QStringLiteral("apiGatewayURL"), s.apiGatewayURL()},
    };
}
