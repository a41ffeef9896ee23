// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Pasteboard.h"

#include <memory>

// An in-process clipboard with many ordered items; tests read and seed it directly.
class MemoryPasteboard final : public Pasteboard {
public:
    std::optional<QString> stringForType(const QString& type) override;
    qint64 changeCount() override { return m_changeCount; }
    void clearContents() override;
    void setString(const QString& string, const QString& type) override;
    void setData(const QByteArray& data, const QString& type) override;
    std::optional<QList<PasteboardItem>> items() override { return m_items; }
    void writeItems(const QList<PasteboardItem>& items) override;
    std::optional<QString> confirmWrite() override;
    Pasteboard* primarySelection() override { return m_primary.get(); }

    /// Gives the fake a primary selection of its own, as an X desktop has.
    MemoryPasteboard& enablePrimarySelection()
    {
        if (!m_primary)
            m_primary = std::make_unique<MemoryPasteboard>();
        return *m_primary;
    }

    /// From now on writes do not take, as on a desktop that refuses the clipboard: the contents stay what they
    /// were before the last clearContents() and confirmWrite() gives reason. Nothing lets writes take again.
    void refuseWrites(const QString& reason) { m_refusal = reason; }
    /// What another program copying would do: replaces the contents and moves the counter.
    void simulateExternalCopy(const QList<PasteboardItem>& items);
    const QList<PasteboardItem>& contents() const { return m_items; }
    /// Every write call, in order, as "clear", "setString:<type>", "setData:<type>", "writeItems:<n>".
    const QStringList& calls() const { return m_calls; }

private:
    QList<PasteboardItem> m_items;
    QList<PasteboardItem> m_itemsBeforeWrite;
    std::optional<QString> m_refusal;
    QStringList m_calls;
    qint64 m_changeCount = 0;
    std::unique_ptr<MemoryPasteboard> m_primary;
};
