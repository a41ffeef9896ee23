// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/KeychainModule.h"
#include "platform/linux/ModuleLoader.h"

#include "platform/linux/KeychainSecretStore.h"

#include <QtGlobal>

#include <chrono>
#include <type_traits>

// Only these two are exported: everything else in the module is built with hidden visibility.
extern "C" Q_DECL_EXPORT const char* orvalin_keychain_module_stamp()
{
    return ORVALIN_KEYCHAIN_MODULE_STAMP;
}

extern "C" Q_DECL_EXPORT SecretStore* orvalin_keychain_module_create(long long deadline)
{
    return new KeychainSecretStore(std::chrono::milliseconds(deadline));
}

// The loader calls them through these types.
static_assert(std::is_same_v<decltype(&orvalin_keychain_module_stamp), ModuleLoader::StampFunction>);
static_assert(std::is_same_v<decltype(&orvalin_keychain_module_create), KeychainModule::CreateFunction>);
