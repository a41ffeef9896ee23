// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Keychain.h"

#include "core/AppInfo.h"
#include "platform/Platform.h"
#include "platform/SecretStore.h"

#include <QStringDecoder>

bool Keychain::saveToken(const QString& token, const QString& account)
{
    auto& store = Platform::get<SecretStore>();
    // Delete before adding: a failed add then leaves no stale token behind for this account.
    store.remove(AppInfo::keychainService, account);
    return store.write(AppInfo::keychainService, account, token.toUtf8());
}

std::optional<QString> Keychain::loadToken(const QString& account)
{
    const auto bytes = Platform::get<SecretStore>().read(AppInfo::keychainService, account);
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text.trimmed();
}

void Keychain::deleteToken(const QString& account)
{
    Platform::get<SecretStore>().remove(AppInfo::keychainService, account);
}
