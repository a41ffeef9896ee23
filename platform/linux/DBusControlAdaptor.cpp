// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/DBusControlAdaptor.h"

DBusControlAdaptor::DBusControlAdaptor(QObject* parent, std::function<void(RemoteRequest)> accept)
    : QDBusAbstractAdaptor(parent), m_accept(std::move(accept))
{
}

void DBusControlAdaptor::EnrichAndPaste()
{
    m_accept(RemoteRequest::EnrichAndPaste);
}

void DBusControlAdaptor::EnrichClipboardOnly()
{
    m_accept(RemoteRequest::EnrichClipboardOnly);
}

void DBusControlAdaptor::ShowPreferences()
{
    m_accept(RemoteRequest::ShowPreferences);
}

void DBusControlAdaptor::ShowLogs()
{
    m_accept(RemoteRequest::ShowLogs);
}

void DBusControlAdaptor::Quit()
{
    m_accept(RemoteRequest::Quit);
}
