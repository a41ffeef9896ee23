// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlassian/ConnectionCheck.h"

#include "atlassian/ClientContext.h"
#include "atlassian/ConfluenceClient.h"
#include "atlassian/JiraClient.h"
#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/KeyringQueue.h"
#include "core/Settings.h"
#include "platform/SecretMemory.h"

#include <QDateTime>
#include <QUrl>

namespace {
using ConnectionCheck::Product;
using ConnectionCheck::Report;

QString accountFor(Product product)
{
    return product == Product::jira ? AppInfo::keychainAccount : AppInfo::keychainAccountConfluence;
}

// The save's line; only the Jira token has a date (the status icon's age badge follows it).
Report applySave(Settings& settings, Product product, bool cleared, bool saved)
{
    const bool jira = product == Product::jira;
    Report line{Report::Step::save, {}, false};
    if (cleared) {
        line.message = jira ? QStringLiteral("Token cleared.") : QStringLiteral("Confluence token cleared.");
    } else if (saved) {
        line.message =
            jira ? QStringLiteral("Token saved to keyring.") : QStringLiteral("Confluence token saved to keyring.");
    } else {
        line.message = jira ? QStringLiteral("Failed to save token to keyring.")
                            : QStringLiteral("Failed to save Confluence token to keyring.");
        line.isError = true;
    }
    if (jira && cleared)
        settings.setTokenSavedAt(std::nullopt);
    else if (jira && saved)
        settings.setTokenSavedAt(QDateTime::currentDateTimeUtc());
    return line;
}

Report failure(const QString& message)
{
    return {Report::Step::result, message, true};
}
} // namespace

ConnectionCheck::Outcome ConnectionCheck::run(const ClientContext& context, Product product)
{
    // Discovery always asks the tenant endpoint, also with a cloud ID cached: the test is of the site as typed.
    ClientContext lookup = context;
    lookup.cloudId.clear();
    const auto discovered = JiraClient::discoverResource(lookup);
    if (!discovered.resource)
        return {false,
                discovered.error.value_or(QStringLiteral("Couldn't reach ") + context.site + QStringLiteral(".")),
                std::nullopt};
    const JiraClient::AccessibleResource resource = *discovered.resource;
    ClientContext probing = context;
    probing.cloudId = resource.cloudId;
    // The site only names the tenant; the e-mail and the token went to the gateway, which the line names too.
    const QUrl gateway(context.gateway);
    const QString gatewayHost =
        gateway.port() < 0 ? gateway.host() : gateway.host() + u':' + QString::number(gateway.port());
    const QString sentTo = QStringLiteral(" The token was sent to ") + gatewayHost + u'.';
    Outcome outcome;
    if (product == Product::jira) {
        const auto probe = JiraClient::probeToken(probing);
        outcome.accepted = probe.resource.has_value();
        outcome.message = outcome.accepted
                              ? QStringLiteral("Connected to ") + resource.siteName + QStringLiteral(".") + sentTo
                              : probe.error.value_or(QStringLiteral("Token probe failed."));
    } else {
        const auto probe = ConfluenceClient::probeToken(probing);
        outcome.accepted = probe.ok;
        outcome.message = outcome.accepted ? QStringLiteral("Connected to Confluence on ") + resource.siteName +
                                                 QStringLiteral(".") + sentTo
                                           : probe.error.value_or(QStringLiteral("Confluence token probe failed."));
    }
    if (outcome.accepted)
        outcome.cloudId = resource.cloudId;
    return outcome;
}

void ConnectionCheck::saveToken(Settings& settings, KeyringQueue& keyring, Product product, const QString& typedToken,
                                QObject* context, ReportHandler report)
{
    // The field keeps what the user typed; only the stored copy is trimmed.
    const QString trimmed = typedToken.trimmed();
    Settings* target = &settings;
    if (trimmed.isEmpty()) {
        keyring.deleteToken(accountFor(product), context, [target, product, report = std::move(report)] {
            report(applySave(*target, product, true, false));
        });
        return;
    }
    keyring.saveToken(trimmed, accountFor(product), context, [target, product, report = std::move(report)](bool saved) {
        report(applySave(*target, product, false, saved));
    });
}

void ConnectionCheck::test(Settings& settings, KeyringQueue& keyring, HttpClient& http, Product product,
                           const QString& typedToken, QObject* context, ReportHandler report)
{
    Settings* target = &settings;
    KeyringQueue* queue = &keyring;
    HttpClient* client = &http;
    saveToken(settings, keyring, product, typedToken, context,
              [target, queue, client, product, context, report = std::move(report)](const Report& saved) {
                  report(saved);
                  // Not trimmed: an e-mail of spaces is the user's to fix, and the request shows what is wrong.
                  if (target->email().isEmpty()) {
                      report(failure(QStringLiteral("Set your Atlassian email first.")));
                      return;
                  }
                  const ClientContext captured = ClientContext::capture(*target, *client);
                  queue->loadToken(
                      accountFor(product), context,
                      [target, product, context, report, captured](const KeyringQueue::TokenRead& read) {
                          const bool jira = product == Product::jira;
                          if (read.status == KeyringQueue::TokenRead::Status::unavailable) {
                              report(failure(jira ? QStringLiteral("Couldn't read the Jira API token from the "
                                                                   "keyring. Unlock the keyring and try again.")
                                                  : QStringLiteral("Couldn't read the Confluence API token from "
                                                                   "the keyring. Unlock the keyring and try "
                                                                   "again.")));
                              return;
                          }
                          if (read.status == KeyringQueue::TokenRead::Status::notStored || read.token.isEmpty()) {
                              report(failure(jira ? QStringLiteral("Set your API token first.")
                                                  : QStringLiteral("Set your Confluence API token first.")));
                              return;
                          }
                          report({Report::Step::testing, QStringLiteral("Testing\u2026"), false});
                          ClientContext checked = captured;
                          checked.token = read.token;
                          Dispatch::inBackground<Outcome>(
                              context, [checked, product] { return run(checked, product); },
                              [target, report, token = read.token](const Outcome& outcome) {
                                  // The test is over: the token read for it, shared by its copies, is wiped.
                                  QString held = token;
                                  SecretMemory::wipeShared(held);
                                  // A failed test leaves the stored cloud ID as it was.
                                  if (outcome.cloudId)
                                      target->setCloudId(*outcome.cloudId);
                                  report({Report::Step::result, outcome.message, !outcome.accepted});
                              });
                      });
              });
}
