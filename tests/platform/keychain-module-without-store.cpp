// SPDX-License-Identifier: GPL-3.0-or-later
// A keyring module of this very build that lacks the entry point making the store.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT const char* orvalin_keychain_module_stamp()
{
    return ORVALIN_KEYCHAIN_MODULE_STAMP;
}
