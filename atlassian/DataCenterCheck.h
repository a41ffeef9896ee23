// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ConnectionCheck.h"
#include "core/SiteKind.h"

#include <optional>

struct ClientContext;

// Test Connection for a Data Center site: the product's personal access token is asked who it belongs to,
// Jira at /rest/api/2/myself, Confluence at /rest/api/user/current (which answers a token it did not accept
// as the anonymous user rather than with 401).
namespace DataCenterCheck {
/// Checks context's token (context.dataCenter set, its site with the context path) for product. Blocks up to
/// the context's deadline; background only.
ConnectionCheck::Outcome run(const ClientContext& context, ConnectionCheck::Product product);
/// The kind Jira's /rest/api/2/serverInfo says the site is ("deploymentType": "Cloud", or "Server" and
/// "DataCenter" for a company's own server), asked without a token; nothing when the site does not say.
/// Blocks up to the context's deadline; background only.
std::optional<SiteKind> kindFromServer(const ClientContext& context);
} // namespace DataCenterCheck
