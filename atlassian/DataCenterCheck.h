// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "atlassian/ConnectionCheck.h"

struct ClientContext;

// Test Connection for a Data Center site: the product's personal access token is asked who it belongs to,
// Jira at /rest/api/2/myself, Confluence at /rest/api/user/current (which answers a token it did not accept
// as the anonymous user rather than with 401).
namespace DataCenterCheck {
/// Checks context's token (context.dataCenter set, its site with the context path) for product. Blocks up to
/// the context's deadline; background only.
ConnectionCheck::Outcome run(const ClientContext& context, ConnectionCheck::Product product);
} // namespace DataCenterCheck
