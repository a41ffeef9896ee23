// SPDX-License-Identifier: GPL-3.0-or-later
#include "enrichment/Notify.h"

#include "core/AppInfo.h"
#include "core/Dispatch.h"
#include "core/LogStore.h"
#include "platform/Notifier.h"

namespace {
// Main thread only.
std::function<void(const std::optional<QString>&)> g_undelivered;

// Banners show one paragraph; a line break in a summary or a message becomes a space.
QString singleLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The Unicode line and paragraph separators break a banner's line as well.
    text.replace(QChar(0x2028), QLatin1Char(' '));
    text.replace(QChar(0x2029), QLatin1Char(' '));
    return text;
}

void post(Notifier& notifier, const QString& title, const QString& message)
{
    const NotificationRequest request{AppInfo::displayName, AppInfo::bundleIdentifier, singleLine(title),
                                      singleLine(message)};
    notifier.notify(request, [body = request.body](const std::optional<QString>& error) {
        if (error)
            log(QStringLiteral("notify: notification service launch failed: ") + *error);
        if (g_undelivered)
            g_undelivered(error ? std::optional<QString>(body) : std::nullopt);
    });
}
} // namespace

void Notify::setUndeliveredHandler(std::function<void(const std::optional<QString>& message)> handler)
{
    g_undelivered = std::move(handler);
}

void Notify::show(Notifier& notifier, const QString& title, const QString& message)
{
    log(QStringLiteral("notify: ") + message);
    if (Dispatch::isMainThread())
        post(notifier, title, message);
    else
        Dispatch::toMain([&notifier, title, message] { post(notifier, title, message); });
}
