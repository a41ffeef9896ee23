// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A 24-hex record id with its link under the configured ID-link base.
struct AccountRef {
    QString id;
    QString url;

    bool operator==(const AccountRef&) const = default;
};

// Recognises record ids; ID links need no network.
namespace AccountClient {
/// Exactly 24 ASCII hexadecimal digits.
bool isAccountId(const QString& text);
/// The ID-link base (the setting: an http or https URL with a host), normalised to end in "/", or empty
/// when ID links are off.
QString normalizedBase(const QString& accountBaseURL);
/// A bare id, or a URL under the base carrying one; nothing otherwise (or when base is empty).
std::optional<AccountRef> extractRef(const QString& candidate, const QString& base);
std::optional<AccountRef> extractRef(QStringView candidate, const QString& base);
/// The id in lower case from a URL under the base, or nothing.
std::optional<QString> idFromURL(const QString& candidate, const QString& base);
std::optional<QString> idFromURL(QStringView candidate, const QString& base);
} // namespace AccountClient
