// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// One logging category per component, named like the activity log's prefixes. Activity-log lines reach them at
// info level (failures at warning), detail too chatty for the activity log at debug. Info and above are on by
// default; QT_LOGGING_RULES switches them, e.g. "orvalin.*.debug=true" for a bug report. Never pass a secret.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcEnrich)
Q_DECLARE_LOGGING_CATEGORY(lcHotkey)
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
Q_DECLARE_LOGGING_CATEGORY(lcJira)
Q_DECLARE_LOGGING_CATEGORY(lcConfluence)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
Q_DECLARE_LOGGING_CATEGORY(lcNotify)
Q_DECLARE_LOGGING_CATEGORY(lcLogin)
