// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LogCategories.h"

Q_LOGGING_CATEGORY(lcApp, "orvalin.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcEnrich, "orvalin.enrich", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHotkey, "orvalin.hotkey", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHttp, "orvalin.http", QtInfoMsg)
Q_LOGGING_CATEGORY(lcJira, "orvalin.jira", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConfluence, "orvalin.confluence", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdate, "orvalin.update", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNotify, "orvalin.notify", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLogin, "orvalin.login", QtInfoMsg)
