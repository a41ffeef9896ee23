// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A Confluence page fetched for the template preview: the fetched title and what the input said about it.
struct ConfluencePreview {
    QString title;
    QString space;
    QString type;
    QString id;

    bool operator==(const ConfluencePreview&) const = default;
};
