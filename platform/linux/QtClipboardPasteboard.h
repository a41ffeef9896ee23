// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

class QMimeData;

// The CLIPBOARD selection through QClipboard. X11 has one item, so several written items are merged into
// one, the first item's flavours winning. The counter moves on each of Orvalin's writes and on every
// change another client makes.
//
// Reading another program's selection blocks the main thread for up to Qt's selection timeout per request,
// and Qt asks the owner for its type list again after every unanswered attempt. So the offered types are
// asked once per use (a trigger, begun by forgetOwner()) or clipboard change, only offered types are
// requested, and an owner that did not answer in time is not asked again during that use: a frozen program
// costs one timeout per trigger, not one per flavour, and it is asked afresh on the next trigger. What was
// fetched is kept for the use, so each flavour crosses to this process once per trigger.
// Writes are collected and published once (on the next read or the next turn of the event loop), so that
// writing three flavours takes the selection once instead of three times.
class QtClipboardPasteboard final : public QObject, public Pasteboard {
    Q_OBJECT
public:
    /// The CLIPBOARD, or with QClipboard::Selection the PRIMARY selection.
    explicit QtClipboardPasteboard(QClipboard::Mode mode = QClipboard::Clipboard);
    ~QtClipboardPasteboard() override;

    std::optional<QString> stringForType(const QString& type) override;
    std::optional<QByteArray> dataForType(const QString& type) override;
    /// The owner's types as Qt names them, without the selection protocol's own targets.
    QStringList offeredTypes() override;
    qint64 changeCount() override;
    void clearContents() override;
    void setString(const QString& string, const QString& type) override;
    void setData(const QByteArray& data, const QString& type) override;
    /// The one item with every flavour the owner offers, in its order. Qt names plain text by one name
    /// (UTF8_STRING, STRING and TEXT come as text/plain, and are served again under all of them) and turns a
    /// text/x-moz-url into text/uri-list.
    std::optional<QList<PasteboardItem>> items() override;
    void writeItems(const QList<PasteboardItem>& items) override;
    /// Whether the X server made Orvalin the owner of the CLIPBOARD selection with every flavour written.
    std::optional<QString> confirmWrite() override;
    void forgetOwner() override;
    /// Hands the contents Orvalin owns to the clipboard manager (the freedesktop SAVE_TARGETS handshake) or,
    /// where none takes them, to a keeper process that serves them until another program copies.
    void keepAfterExit() override;
    /// The PRIMARY selection, where the desktop has one; null on the PRIMARY selection itself.
    Pasteboard* primarySelection() override;

    /// An owner that keeps Orvalin waiting this long during one use (one slow request or several) counts as
    /// unresponsive: it is not asked again during this use.
    static constexpr int unresponsiveAfterMs = 2000;
    /// How long quitting waits for a clipboard manager to save the contents, and for a keeper to own them.
    static constexpr int managerSavesWithinMs = 1000;
    static constexpr int keeperReadyWithinMs = 1000;
    /// How long quitting waits, after the manager has saved, for it to take the clipboard over.
    static constexpr int managerTakesOverWithinMs = 100;

private:
    void markDirty();
    void flush();
    void clipboardChanged();
    /// Whether Orvalin owns this selection.
    bool ownsSelection() const;
    /// The MIME types the current contents offer, asked once per change.
    const QStringList& ownerTypes();
    /// The offered type that serves one of Orvalin's flavour types, or empty.
    QString offeredFormatFor(const QString& type);
    std::optional<QByteArray> request(const QString& type);
    /// True when a clipboard manager answered that it has saved the contents.
    bool handToClipboardManager();

    QClipboard::Mode m_mode;
    std::unique_ptr<QtClipboardPasteboard> m_primary;
    PasteboardItem m_pending;
    /// What the last flush handed to Qt (owned by Qt), to tell whether the clipboard still holds it.
    const QMimeData* m_published = nullptr;
    bool m_dirty = false;
    bool m_writing = false;
    qint64 m_changeCount = 0;
    QTimer m_flushTimer;

    qint64 m_offeredGeneration = -1;
    QStringList m_offered;
    QHash<QString, QByteArray> m_fetched;
    QHash<QString, QString> m_decoded;
    bool m_ownerUnresponsive = false;
    /// How long the owner has kept Orvalin waiting during this use.
    qint64 m_ownerTimeMs = 0;
    /// The counter value whose contents were last handed on, so that they are handed on once.
    qint64 m_keptGeneration = -1;
};
