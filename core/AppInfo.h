// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Orvalin's fixed identity strings.
namespace AppInfo {
inline const QString bundleIdentifier = QStringLiteral("org.orvalin.Orvalin");
inline const QString displayName = QStringLiteral("Orvalin");
inline const QString keychainService = bundleIdentifier;
inline const QString keychainAccount = QStringLiteral("jira-api-token");
inline const QString keychainAccountConfluence = QStringLiteral("confluence-api-token");
/// The version compiled in from the build.
inline const QString version = QStringLiteral(ORVALIN_VERSION);
} // namespace AppInfo
