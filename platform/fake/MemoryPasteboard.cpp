// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/MemoryPasteboard.h"

#include <QTimer>

std::optional<QString> MemoryPasteboard::stringForType(const QString& type)
{
    if (m_items.isEmpty())
        return std::nullopt;
    const auto data = m_items.first().dataForType(type);
    if (!data)
        return std::nullopt;
    return QString::fromUtf8(*data);
}

void MemoryPasteboard::clearContents()
{
    m_calls.append(QStringLiteral("clear"));
    m_itemsBeforeWrite = m_items;
    m_items.clear();
    ++m_changeCount;
}

void MemoryPasteboard::setString(const QString& string, const QString& type)
{
    m_calls.append(QStringLiteral("setString:") + type);
    if (m_items.isEmpty())
        m_items.append(PasteboardItem{});
    m_items.first().setData(string.toUtf8(), type);
}

void MemoryPasteboard::setData(const QByteArray& data, const QString& type)
{
    m_calls.append(QStringLiteral("setData:") + type);
    if (m_items.isEmpty())
        m_items.append(PasteboardItem{});
    m_items.first().setData(data, type);
}

void MemoryPasteboard::writeItems(const QList<PasteboardItem>& items)
{
    m_calls.append(QStringLiteral("writeItems:") + QString::number(items.size()));
    m_items.append(items);
    ++m_changeCount;
}

void MemoryPasteboard::simulateExternalCopy(const QList<PasteboardItem>& items)
{
    m_items = items;
    ++m_changeCount;
    if (m_seesCopies)
        announceCopy();
}

void MemoryPasteboard::readCopy(qsizetype maxBytes, std::function<void(const PasteboardItem&)> done)
{
    ++m_copyReads;
    PasteboardItem item;
    if (!m_items.isEmpty()) {
        for (const QString& type : {PasteboardType::string, PasteboardType::html}) {
            if (const auto bytes = m_items.first().dataForType(type))
                item.setData(bytes->left(maxBytes), type);
        }
    }
    QTimer::singleShot(0, [item, done = std::move(done)] { done(item); });
}

std::optional<QString> MemoryPasteboard::confirmWrite()
{
    if (m_refusal)
        m_items = m_itemsBeforeWrite;
    return m_refusal;
}
