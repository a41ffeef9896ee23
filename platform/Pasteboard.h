// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// Flavour types as Orvalin names them on the desktop clipboard.
namespace PasteboardType {
inline const QString string = QStringLiteral("text/plain");
inline const QString html = QStringLiteral("text/html");
inline const QString rtf = QStringLiteral("text/rtf");
inline const QString rtfd = QStringLiteral("text/rtfd");
inline const QString url = QStringLiteral("text/uri-list");
inline const QString fileURL = QStringLiteral("text/uri-list");
inline const QString tabularText = QStringLiteral("text/tab-separated-values");
} // namespace PasteboardType

// One clipboard item: its flavours in the order they were added.
struct PasteboardItem {
    QList<QPair<QString, QByteArray>> flavours;

    QList<QString> types() const;
    std::optional<QByteArray> dataForType(const QString& type) const;
    void setData(const QByteArray& data, const QString& type);
    /// Adds the flavours of items this item lacks, the first item's winning: how a clipboard that holds one
    /// item takes several.
    void mergeFrom(const QList<PasteboardItem>& items);

    bool operator==(const PasteboardItem&) const = default;
};

// The system-wide clipboard. All calls are made on the main thread.
class Pasteboard {
public:
    Pasteboard() = default;
    virtual ~Pasteboard() = default;
    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

    /// The flavour as text, or nothing when the clipboard has no such flavour.
    virtual std::optional<QString> stringForType(const QString& type) = 0;
    /// The flavour's bytes as the owner gave them, or nothing when the clipboard has no such flavour.
    virtual std::optional<QByteArray> dataForType(const QString& type);
    /// The types the clipboard offers now, in the owner's order (for the log).
    virtual QStringList offeredTypes();
    /// A number that changes whenever anyone, Orvalin included, clears or rewrites the clipboard.
    virtual qint64 changeCount() = 0;
    /// Empties the clipboard; later set calls add flavours to these new contents.
    virtual void clearContents() = 0;
    /// Adds a text flavour to the contents begun by the last clearContents().
    virtual void setString(const QString& string, const QString& type) = 0;
    /// Adds a data flavour to the contents begun by the last clearContents().
    virtual void setData(const QByteArray& data, const QString& type) = 0;
    /// The items in order with their flavours, or nothing when the clipboard cannot be read at all.
    virtual std::optional<QList<PasteboardItem>> items() = 0;
    /// Writes several items at once (after clearContents()), each with its flavours in order.
    virtual void writeItems(const QList<PasteboardItem>& items) = 0;
    /// Publishes what was written since clearContents() and checks that the clipboard now holds it; the
    /// reason when it does not (the desktop refused Orvalin the clipboard).
    virtual std::optional<QString> confirmWrite() = 0;
    /// Begins a new use of the clipboard (one trigger): what was learnt about the current owner during the
    /// last one (the types it offers, that it did not answer in time) is forgotten, so an owner that was
    /// slow once is asked again. Also called once a trigger is over, to drop what it read.
    virtual void forgetOwner() {}
    /// Orvalin is about to exit. When it still owns the clipboard, the contents are handed on (to the
    /// desktop's clipboard manager, else to a small process that keeps serving them), so that they outlive it.
    virtual void keepAfterExit() {}
    /// The X primary selection (what a middle click or xterm's Shift+Insert pastes), or null where there is none.
    virtual Pasteboard* primarySelection() { return nullptr; }
};
