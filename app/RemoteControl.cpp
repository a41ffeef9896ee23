// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RemoteControl.h"

#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "core/Dispatch.h"
#include "core/LogStore.h"

void RemoteControl::carryOut(AppDelegate& delegate, RemoteRequest request)
{
    switch (request) {
    case RemoteRequest::EnrichAndPaste:
        delegate.triggerEnrich();
        return;
    case RemoteRequest::EnrichClipboardOnly:
        delegate.triggerEnrichOnly();
        return;
    case RemoteRequest::ShowPreferences:
        delegate.openPreferences();
        return;
    case RemoteRequest::ShowLogs:
        delegate.openLogs();
        return;
    case RemoteRequest::Quit:
        delegate.quitApp();
        return;
    }
}

void RemoteControl::attach(SingleInstance& instance, AppDelegate& delegate, std::optional<RemoteRequest> atStart)
{
    QObject::connect(&instance, &SingleInstance::requested, &delegate,
                     [&delegate](RemoteRequest request) { carryOut(delegate, request); });
    if (instance.reachable())
        log(QStringLiteral("app: listening on the session bus as org.orvalin.Orvalin"));
    else
        log(QStringLiteral("app: no session bus (%1); other programs cannot reach Orvalin").arg(instance.error()));
    if (atStart)
        Dispatch::toMain(&delegate, [&delegate, request = *atStart] { carryOut(delegate, request); });
}
