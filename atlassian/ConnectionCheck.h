// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

struct ClientContext;

// Test Connection without the window: discovers the site's cloud ID through the Jira site (Confluence shares
// it), then probes the product's token. Blocks up to two deadlines of the context; background only.
namespace ConnectionCheck {
enum class Product { jira, confluence };

struct Outcome {
    bool accepted = false;
    /// The line to show: "Connected to …" or what went wrong.
    QString message;
    /// The cloud ID to store, set only when the token was accepted (a failed test keeps the stored one).
    std::optional<QString> cloudId;

    bool operator==(const Outcome&) const = default;
};

/// Checks context's token (already read back from the keyring) for product against context's site.
Outcome run(const ClientContext& context, Product product);
} // namespace ConnectionCheck
