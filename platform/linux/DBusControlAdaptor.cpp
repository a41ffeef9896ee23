// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/DBusControlAdaptor.h"

DBusControlAdaptor::DBusControlAdaptor(QObject* parent, Accept accept)
    : QDBusAbstractAdaptor(parent), m_accept(std::move(accept))
{
}

void DBusControlAdaptor::EnrichAndPaste(const QDBusMessage& message)
{
    m_accept(RemoteRequest::EnrichAndPaste, message);
}

void DBusControlAdaptor::EnrichClipboardOnly(const QDBusMessage& message)
{
    m_accept(RemoteRequest::EnrichClipboardOnly, message);
}

void DBusControlAdaptor::ShowPreferences(const QDBusMessage& message)
{
    m_accept(RemoteRequest::ShowPreferences, message);
}

void DBusControlAdaptor::ShowLogs(const QDBusMessage& message)
{
    m_accept(RemoteRequest::ShowLogs, message);
}

void DBusControlAdaptor::Quit(const QDBusMessage& message)
{
    m_accept(RemoteRequest::Quit, message);
}
