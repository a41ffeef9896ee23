// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace HTML {
/// Escapes &, <, >, " and ' for use in element text and attribute values.
QString escape(const QString& text);
} // namespace HTML
