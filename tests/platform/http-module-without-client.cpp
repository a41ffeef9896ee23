// SPDX-License-Identifier: GPL-3.0-or-later
// A network module of this very build that lacks the entry point making the client.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT const char* orvalin_http_module_stamp()
{
    return ORVALIN_HTTP_MODULE_STAMP;
}
