// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/AtlassianEndpoints.h"

#include <QString>

#include <chrono>

class HttpClient;
class Settings;

// Everything a Jira or Confluence call needs, captured on the main thread when the call is made. The clients
// read nothing else, so they can run on any thread; what they learn (a discovered cloud ID) comes back in
// their result for the main thread to store.
struct ClientContext {
    HttpClient* http = nullptr;
    /// The gateway base for REST calls, e.g. https://api.atlassian.com.
    QString gateway;
    /// The cached cloud ID, or empty when it is still to be discovered.
    QString cloudId;
    /// The site as the user typed it, e.g. https://acme.atlassian.net.
    QString site;
    QString email;
    QString token;
    /// Whether the site is a Data Center site: requests then go to the site itself (site keeps its context
    /// path) with token as a personal access token, and gateway, cloud ID and e-mail are not used.
    bool dataCenter = false;
    /// How long a call that blocks its thread waits for an answer.
    std::chrono::milliseconds deadline = AtlassianEndpoints::blockingDeadline;
    /// The timeout of each request (see HttpRequest::timeoutMs).
    int requestTimeoutMs = AtlassianEndpoints::requestTimeoutMs;

    /// The values from settings now (main thread), with the given token.
    static ClientContext capture(const Settings& settings, HttpClient& http, const QString& token = {});
    /// The same for the site at that index of Settings::siteURLs(), with its own cached cloud ID.
    static ClientContext captureSite(const Settings& settings, HttpClient& http, qsizetype site,
                                     const QString& token = {});
};
