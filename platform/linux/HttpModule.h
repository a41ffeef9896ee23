// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class HttpClient;

// Orvalin's network module (liborvalin-http.so) holds the HTTP client, so that the program itself links no
// QtNetwork and starts without it and the Kerberos, proxy and resolver libraries it brings. These are the
// module's two entry points, plain C names so that QLibrary finds them; ModuleHttpClient is their one caller.
namespace HttpModule {
/// The module's file, in a folder beside the program's (ModuleHttpClient::installedModulePath()).
inline constexpr char fileName[] = "liborvalin-http.so";
/// Answers the module's build stamp (a ModuleLoader::StampFunction).
inline constexpr char stampSymbol[] = "orvalin_http_module_stamp";
/// Makes a new client on the calling thread, which then owns it: the caller deletes it on that thread.
using CreateFunction = HttpClient* (*)();
inline constexpr char createSymbol[] = "orvalin_http_module_create";
} // namespace HttpModule
