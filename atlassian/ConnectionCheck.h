// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

class HttpClient;
class KeyringQueue;
class QObject;
class Settings;
struct ClientContext;

// Save Token and Test Connection without the window: the token goes to the keyring queue and is read back
// from it, the site's cloud ID is discovered through the Jira site (Confluence shares it), the product's token
// is probed and the discovered cloud ID stored. Every line the user is to see comes back through a callback on
// the main thread; the Connection tab only shows them.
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

/// One line to show, in the order the steps reach it.
struct Report {
    enum class Step {
        /// The save's outcome: stored, cleared or refused by the keyring.
        save,
        /// "Testing…": the token was read back and the site is being asked.
        testing,
        /// The last line of a test.
        result,
    };
    Step step = Step::result;
    QString message;
    bool isError = false;

    bool operator==(const Report&) const = default;
};
using ReportHandler = std::function<void(const Report&)>;

/// Checks context's token (already read back from the keyring) for product against context's site.
/// Blocks up to two deadlines of the context; background only.
Outcome run(const ClientContext& context, Product product);

/// Stores the trimmed token (removes it when blank) through the keyring queue, which runs requests in the order
/// they were made; the Jira token's saved date follows. report gets the save's line once the keyring has
/// answered, unless context (the window asking) is gone by then. Main thread.
void saveToken(Settings& settings, KeyringQueue& keyring, Product product, const QString& typedToken, QObject* context,
               ReportHandler report);

/// Test Connection: saveToken(), then the e-mail is checked, the token read back, the site discovered and the
/// token probed; an accepted token's cloud ID is stored in settings. report gets each line in order (the save's,
/// "Testing…" once the network is asked, the result); nothing more happens once context is gone. Main thread.
void test(Settings& settings, KeyringQueue& keyring, HttpClient& http, Product product, const QString& typedToken,
          QObject* context, ReportHandler report);
} // namespace ConnectionCheck
