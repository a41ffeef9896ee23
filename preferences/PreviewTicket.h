// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// A Jira ticket fetched for the template preview.
struct PreviewTicket {
    QString key;
    std::optional<QString> type;
    QString summary;
    std::optional<QString> status;

    bool operator==(const PreviewTicket&) const = default;
};
