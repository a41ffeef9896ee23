// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Pasteboard.h"

// What a copy held when it was read, seen through the clipboard interface, so that links in it are found by the
// very detection the press runs. Read only: writes are ignored and never reach the desktop.
class CopiedText final : public Pasteboard {
public:
    explicit CopiedText(PasteboardItem item) : m_item(std::move(item)) {}

    std::optional<QString> stringForType(const QString& type) override;
    qint64 changeCount() override { return 0; }
    void clearContents() override {}
    void setString(const QString&, const QString&) override {}
    void setData(const QByteArray&, const QString&) override {}
    std::optional<QList<PasteboardItem>> items() override { return QList<PasteboardItem>{m_item}; }
    void writeItems(const QList<PasteboardItem>&) override {}
    std::optional<QString> confirmWrite() override { return QStringLiteral("a copy that was read is not written"); }

private:
    PasteboardItem m_item;
};
