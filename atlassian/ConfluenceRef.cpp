// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ConfluenceClient.h"

QString ConfluenceRef::typeLabel() const
{
    return isBlog ? QStringLiteral("Blog") : QStringLiteral("Page");
}
