// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class SecretStore;

// Orvalin's keyring module (liborvalin-keychain.so) holds the QtKeychain store, so that the program itself links
// no QtKeychain: only sessions whose keyring QtKeychain alone reaches (KWallet) load it. These are the module's
// two entry points, plain C names so that QLibrary finds them; ModuleKeychainStore is their one caller.
namespace KeychainModule {
/// The module's file, in a folder beside the program's (ModuleKeychainStore::installedModulePath()).
inline constexpr char fileName[] = "liborvalin-keychain.so";
/// Answers the module's build stamp (a ModuleLoader::StampFunction).
inline constexpr char stampSymbol[] = "orvalin_keychain_module_stamp";
/// Makes a new store whose every operation may take up to deadline milliseconds; the caller owns it.
using CreateFunction = SecretStore* (*)(long long deadline);
inline constexpr char createSymbol[] = "orvalin_keychain_module_create";
} // namespace KeychainModule
