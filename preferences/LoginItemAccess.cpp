// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/LoginItemAccess.h"

namespace {
LoginItemAccess* g_shared = nullptr;
}

LoginItemAccess* LoginItemAccess::shared()
{
    return g_shared;
}

void LoginItemAccess::setShared(LoginItemAccess* access)
{
    g_shared = access;
}
