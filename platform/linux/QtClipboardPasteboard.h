// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Pasteboard.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

class QMimeData;

// The CLIPBOARD selection through QClipboard. X11 has one item, so several written items are merged into
// one, the first item's flavours winning. The counter moves on each of Orvalin's writes and on every
// change another client makes.
//
// Reading another program's selection blocks the main thread for up to Qt's selection timeout per request,
// and Qt asks the owner for its type list again after every unanswered attempt. So the offered types are
// asked once per clipboard change, only offered types are requested, and an owner that did not answer in
// time is not asked again until the clipboard changes: a frozen program costs one timeout, not one per flavour.
// What was fetched is kept until the clipboard changes, so each flavour crosses to this process once.
// Writes are collected and published once (on the next read or the next turn of the event loop), so that
// writing three flavours takes the selection once instead of three times.
class QtClipboardPasteboard final : public QObject, public Pasteboard {
    Q_OBJECT
public:
    QtClipboardPasteboard();
    ~QtClipboardPasteboard() override;

    std::optional<QString> stringForType(const QString& type) override;
    qint64 changeCount() override;
    void clearContents() override;
    void setString(const QString& string, const QString& type) override;
    void setData(const QByteArray& data, const QString& type) override;
    /// The one item with its text-like flavours only, in the owner's order (other data is never fetched).
    std::optional<QList<PasteboardItem>> items() override;
    void writeItems(const QList<PasteboardItem>& items) override;
    bool holdsWrittenContents() override;

    /// A request slower than this counts as unanswered: the owner is not asked again until the clipboard changes.
    static constexpr int unresponsiveAfterMs = 2000;

private:
    void markDirty();
    void flush();
    void clipboardChanged();
    /// The MIME types the current contents offer, asked once per change.
    const QStringList& offeredTypes();
    /// The offered type that serves one of Orvalin's flavour types, or empty.
    QString offeredFormatFor(const QString& type);
    std::optional<QByteArray> request(const QString& type);

    PasteboardItem m_pending;
    bool m_dirty = false;
    bool m_writing = false;
    qint64 m_changeCount = 0;
    QTimer m_flushTimer;

    qint64 m_offeredGeneration = -1;
    QStringList m_offered;
    QHash<QString, QByteArray> m_fetched;
    QHash<QString, QString> m_decoded;
    bool m_ownerUnresponsive = false;
};
