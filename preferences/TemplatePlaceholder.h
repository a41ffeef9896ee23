// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One entry of the template vocabulary: the literal inserted and a short description of it.
struct TemplatePlaceholder {
    QString token;
    QString label;

    bool operator==(const TemplatePlaceholder&) const = default;
};
