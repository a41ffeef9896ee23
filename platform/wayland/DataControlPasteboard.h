// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Pasteboard.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

class WaylandConnection;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

// The Wayland clipboard through the data-control protocol, which wlroots compositors and KWin offer to
// clipboard tools: Orvalin reads and sets the selection without any of its windows having the focus, which
// the ordinary Wayland clipboard never allows. All flavours of a write are offered at once in one source.
//
// The compositor announces every selection, Orvalin's own included. Orvalin's offers carry one private
// flavour, ownerMarker, so that its own writes do not count as a change by someone else; the counter moves on
// each of Orvalin's writes and on every selection another client sets after them. Announcements that reach
// Orvalin after its write but were made before the compositor took it describe a state the write replaced. As with the
// X clipboard, the offered types are learnt once per change, what was fetched is kept until the next change, and an
// owner that did not answer in time is not asked again until the clipboard changes.
class DataControlPasteboard final : public QObject, public Pasteboard {
    Q_OBJECT
public:
    /// Null when the compositor offers no data-control manager or no seat.
    static std::unique_ptr<DataControlPasteboard> create(std::shared_ptr<WaylandConnection> connection);
    ~DataControlPasteboard() override;

    qint64 changeCount() override;
    void clearContents() override;
    void setString(const QString& string, const QString& type) override;
    void setData(const QByteArray& data, const QString& type) override;
    std::optional<QString> stringForType(const QString& type) override;
    std::optional<QByteArray> dataForType(const QString& type) override;
    QStringList offeredTypes() override;
    /// The one item with every flavour the owner offers, under the owner's names, in its order.
    std::optional<QList<PasteboardItem>> items() override;
    void writeItems(const QList<PasteboardItem>& items) override;
    std::optional<QString> confirmWrite() override;
    void forgetOwner() override;
    /// Hands what Orvalin owns to a keeper process that serves it until another program copies.
    void keepAfterExit() override;
    /// The X primary selection through Qt, while Orvalin's own Qt runs on XWayland: X programs (xterm) read
    /// it from there. Null otherwise.
    Pasteboard* primarySelection() override;

    /// A transfer slower than this counts as unanswered: the owner is not asked again until the clipboard changes.
    static constexpr int unresponsiveAfterMs = 2000;
    /// The private flavour in each of Orvalin's offers.
    static const QString ownerMarker;
    /// How long the keeper may take to own the clipboard.
    static constexpr int keeperReadyWithinMs = 1000;

Q_SIGNALS:
    /// Another program set the clipboard.
    void changedElsewhere();

private:
    DataControlPasteboard(std::shared_ptr<WaylandConnection> connection, zwlr_data_control_device_v1* device);

    static void dataOffer(void* data, zwlr_data_control_device_v1* device, zwlr_data_control_offer_v1* offer);
    static void selection(void* data, zwlr_data_control_device_v1* device, zwlr_data_control_offer_v1* offer);
    static void finished(void* data, zwlr_data_control_device_v1* device);
    static void offerType(void* data, zwlr_data_control_offer_v1* offer, const char* mimeType);
    static void send(void* data, zwlr_data_control_source_v1* source, const char* mimeType, int32_t fd);
    static void cancelled(void* data, zwlr_data_control_source_v1* source);

    void selectionChanged(zwlr_data_control_offer_v1* offer);
    void markDirty();
    void flush();
    /// The offered type that serves one of Orvalin's flavour types, or empty.
    QString offeredFormatFor(const QString& type) const;
    std::optional<QByteArray> request(const QString& type);
    /// One offered format's bytes, under its own name, kept for the rest of the use.
    std::optional<QByteArray> fetch(const QString& format);
    std::optional<QByteArray> receive(const QString& format);

    std::shared_ptr<WaylandConnection> m_connection;
    std::unique_ptr<Pasteboard> m_primary;
    zwlr_data_control_device_v1* m_device = nullptr;

    QHash<zwlr_data_control_offer_v1*, QStringList> m_announced;
    zwlr_data_control_offer_v1* m_selection = nullptr;
    QStringList m_offered;
    bool m_selectionIsOurs = false;
    /// Orvalin's writes whose announcement has not come back yet.
    int m_pendingEchoes = 0;

    zwlr_data_control_source_v1* m_source = nullptr;
    PasteboardItem m_published;
    /// What the source offers, in order: each name with its bytes.
    QList<QPair<QString, QByteArray>> m_offers;
    /// The pending contents were written as items, to be offered under their own names only.
    bool m_pendingVerbatim = false;
    PasteboardItem m_pending;
    bool m_dirty = false;
    qint64 m_changeCount = 0;
    QTimer m_flushTimer;

    QHash<QString, QByteArray> m_fetched;
    QHash<QString, QString> m_decoded;
    bool m_ownerUnresponsive = false;
};
