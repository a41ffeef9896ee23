// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/AppDelegateAccess.h"

namespace {
AppDelegateAccess* g_shared = nullptr;
}

AppDelegateAccess* AppDelegateAccess::shared()
{
    return g_shared;
}

void AppDelegateAccess::setShared(AppDelegateAccess* delegate)
{
    g_shared = delegate;
}
