// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Pasteboard.h"

#include <QObject>

class QMimeData;

// The CLIPBOARD selection through QClipboard. X11 has one item, so several written items are merged into
// one, the first item's flavours winning. The counter moves on each of Orvalin's writes and on every
// change another client makes.
class QtClipboardPasteboard final : public QObject, public Pasteboard {
    Q_OBJECT
public:
    QtClipboardPasteboard();
    ~QtClipboardPasteboard() override;

    std::optional<QString> stringForType(const QString& type) override;
    qint64 changeCount() override { return m_changeCount; }
    void clearContents() override;
    void setString(const QString& string, const QString& type) override;
    void setData(const QByteArray& data, const QString& type) override;
    std::optional<QList<PasteboardItem>> items() override;
    void writeItems(const QList<PasteboardItem>& items) override;

private:
    void publish();

    PasteboardItem m_pending;
    qint64 m_changeCount = 0;
    bool m_writing = false;
};
