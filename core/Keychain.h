// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The two API tokens, kept in the desktop's keyring under the service AppInfo::keychainService.
namespace Keychain {
/// Stores the token exactly as given, replacing any previous one; true when it was stored.
bool saveToken(const QString& token, const QString& account);
/// The stored token with surrounding white space removed, or nothing.
std::optional<QString> loadToken(const QString& account);
/// Removes the token if there is one.
void deleteToken(const QString& account);
} // namespace Keychain
