// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/HttpModule.h"
#include "platform/linux/ModuleLoader.h"

#include "platform/linux/QtHttpClient.h"

#include <QtGlobal>

#include <type_traits>

// Only these two are exported: everything else in the module is built with hidden visibility.
extern "C" Q_DECL_EXPORT const char* orvalin_http_module_stamp()
{
    return ORVALIN_HTTP_MODULE_STAMP;
}

extern "C" Q_DECL_EXPORT HttpClient* orvalin_http_module_create()
{
    return new QtHttpClient;
}

// The loader calls them through these types.
static_assert(std::is_same_v<decltype(&orvalin_http_module_stamp), ModuleLoader::StampFunction>);
static_assert(std::is_same_v<decltype(&orvalin_http_module_create), HttpModule::CreateFunction>);
