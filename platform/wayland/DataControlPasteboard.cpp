// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/DataControlPasteboard.h"

#include "platform/linux/ClipboardKeeper.h"
#include "platform/linux/QtClipboardPasteboard.h"
#include "platform/wayland/WaylandConnection.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {
// The names under which Wayland and X programs (through XWayland) offer and ask for plain text, best first.
const QStringList& plainTextFormats()
{
    static const QStringList formats{QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain"),
                                     QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"), QStringLiteral("TEXT")};
    return formats;
}

// Hands the bytes to the reader without holding up the main thread; a reader that quits early must not end
// Orvalin, so the broken pipe's signal is blocked on this thread and the write simply fails.
void writeAndClose(int fd, QByteArray bytes)
{
    std::thread([fd, bytes = std::move(bytes)] {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += n;
        }
        ::close(fd);
        // A pending broken-pipe signal for this thread ends with it.
        timespec none{};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }).detach();
}
} // namespace

const QString DataControlPasteboard::ownerMarker = QStringLiteral("application/x-orvalin-source");

std::unique_ptr<DataControlPasteboard> DataControlPasteboard::create(std::shared_ptr<WaylandConnection> connection)
{
    if (!connection || !connection->dataControl() || !connection->seat())
        return nullptr;
    auto* device = zwlr_data_control_manager_v1_get_data_device(connection->dataControl(), connection->seat());
    std::unique_ptr<DataControlPasteboard> pasteboard(new DataControlPasteboard(connection, device));
    // The compositor announces the current selection right away; wait for it so the first read sees it.
    if (!connection->roundtrip())
        return nullptr;
    return pasteboard;
}

DataControlPasteboard::DataControlPasteboard(std::shared_ptr<WaylandConnection> connection,
                                             zwlr_data_control_device_v1* device)
    : m_connection(std::move(connection)), m_device(device)
{
    static const zwlr_data_control_device_v1_listener listener = {
        .data_offer = &DataControlPasteboard::dataOffer,
        .selection = &DataControlPasteboard::selection,
        .finished = &DataControlPasteboard::finished,
        .primary_selection = nullptr,
    };
    zwlr_data_control_device_v1_add_listener(m_device, &listener, this);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, &DataControlPasteboard::flush);
}

DataControlPasteboard::~DataControlPasteboard()
{
    for (auto it = m_announced.cbegin(); it != m_announced.cend(); ++it)
        zwlr_data_control_offer_v1_destroy(it.key());
    if (m_selection)
        zwlr_data_control_offer_v1_destroy(m_selection);
    if (m_source)
        zwlr_data_control_source_v1_destroy(m_source);
    if (m_device)
        zwlr_data_control_device_v1_destroy(m_device);
    m_connection->flush();
}

void DataControlPasteboard::dataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer)
{
    static const zwlr_data_control_offer_v1_listener listener = {.offer = &DataControlPasteboard::offerType};
    auto* self = static_cast<DataControlPasteboard*>(data);
    self->m_announced.insert(offer, {});
    zwlr_data_control_offer_v1_add_listener(offer, &listener, self);
}

void DataControlPasteboard::offerType(void* data, zwlr_data_control_offer_v1* offer, const char* mimeType)
{
    auto* self = static_cast<DataControlPasteboard*>(data);
    const QString type = QString::fromUtf8(mimeType);
    if (const auto it = self->m_announced.find(offer); it != self->m_announced.end()) {
        if (!it->contains(type))
            it->append(type);
    }
}

void DataControlPasteboard::selection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer)
{
    static_cast<DataControlPasteboard*>(data)->selectionChanged(offer);
}

void DataControlPasteboard::finished(void* data, zwlr_data_control_device_v1* device)
{
    auto* self = static_cast<DataControlPasteboard*>(data);
    zwlr_data_control_device_v1_destroy(device);
    self->m_device = nullptr;
}

void DataControlPasteboard::selectionChanged(zwlr_data_control_offer_v1* offer)
{
    if (m_selection && m_selection != offer)
        zwlr_data_control_offer_v1_destroy(m_selection);
    m_selection = offer;
    m_offered = offer ? m_announced.take(offer) : QStringList{};
    // Offers announced but never made the selection are of no further use.
    for (auto it = m_announced.cbegin(); it != m_announced.cend(); ++it)
        zwlr_data_control_offer_v1_destroy(it.key());
    m_announced.clear();
    m_fetched.clear();
    m_decoded.clear();
    m_ownerUnresponsive = false;
    m_selectionIsOurs = m_source && m_offered.contains(ownerMarker);
    if (m_selectionIsOurs) {
        m_pendingEchoes = std::max(0, m_pendingEchoes - 1);
        return;
    }
    // Announced before the compositor got to Orvalin's latest write (a previous owner that quit, say): that
    // state is already gone, and counting it would look like a copy made after the write.
    if (m_pendingEchoes > 0)
        return;
    // Another client took the selection; what we had not published yet is superseded.
    m_dirty = false;
    m_flushTimer.stop();
    ++m_changeCount;
    Q_EMIT changedElsewhere();
}

void DataControlPasteboard::send(void* data, zwlr_data_control_source_v1* source, const char* mimeType, int32_t fd)
{
    auto* self = static_cast<DataControlPasteboard*>(data);
    if (source != self->m_source) {
        ::close(fd);
        return;
    }
    const QString format = QString::fromUtf8(mimeType);
    QByteArray bytes;
    for (const auto& offer : std::as_const(self->m_offers)) {
        if (offer.first == format) {
            bytes = offer.second;
            break;
        }
    }
    writeAndClose(fd, bytes);
}

void DataControlPasteboard::cancelled(void* data, zwlr_data_control_source_v1* source)
{
    auto* self = static_cast<DataControlPasteboard*>(data);
    if (source == self->m_source) {
        self->m_source = nullptr;
        self->m_published = PasteboardItem{};
        self->m_offers.clear();
        self->m_pendingEchoes = 0;
    }
    zwlr_data_control_source_v1_destroy(source);
}

qint64 DataControlPasteboard::changeCount()
{
    flush();
    return m_changeCount;
}

std::optional<QString> DataControlPasteboard::stringForType(const QString& type)
{
    flush();
    const auto bytes = request(type);
    if (!bytes)
        return std::nullopt;
    if (const auto decoded = m_decoded.constFind(type); decoded != m_decoded.cend())
        return *decoded;
    return *m_decoded.insert(type, QString::fromUtf8(*bytes));
}

void DataControlPasteboard::clearContents()
{
    m_pending = PasteboardItem{};
    m_pendingVerbatim = false;
    ++m_changeCount;
    markDirty();
}

void DataControlPasteboard::setString(const QString& string, const QString& type)
{
    m_pending.setData(string.toUtf8(), type);
    markDirty();
}

void DataControlPasteboard::setData(const QByteArray& data, const QString& type)
{
    m_pending.setData(data, type);
    markDirty();
}

std::optional<QList<PasteboardItem>> DataControlPasteboard::items()
{
    flush();
    if (m_source)
        return QList<PasteboardItem>{m_published};
    if (!m_device)
        return std::nullopt;
    if (!m_selection)
        return QList<PasteboardItem>{};
    // Every flavour the owner offers, under its own name and in its order, byte for byte; the marker of an
    // earlier offer of Orvalin's is not the user's.
    PasteboardItem item;
    for (const QString& format : std::as_const(m_offered)) {
        if (format == ownerMarker || item.dataForType(format))
            continue;
        if (const auto bytes = fetch(format))
            item.flavours.append({format, *bytes});
    }
    return QList<PasteboardItem>{item};
}

std::optional<QByteArray> DataControlPasteboard::dataForType(const QString& type)
{
    flush();
    return request(type);
}

QStringList DataControlPasteboard::offeredTypes()
{
    flush();
    if (m_source)
        return m_published.types();
    QStringList types = m_offered;
    types.removeAll(ownerMarker);
    return types;
}

void DataControlPasteboard::writeItems(const QList<PasteboardItem>& items)
{
    // Items come back from a snapshot (or the keeper), each flavour under the name its owner gave it.
    m_pendingVerbatim = true;
    m_pending.mergeFrom(items);
    ++m_changeCount;
    markDirty();
}

std::optional<QString> DataControlPasteboard::confirmWrite()
{
    flush();
    // The compositor announces a selection it accepted before it answers the round trip.
    if (!m_device || !m_connection->roundtrip())
        return QStringLiteral("the Wayland compositor closed Orvalin's connection");
    // No announcement by now means the compositor did not take the write; none is coming.
    m_pendingEchoes = 0;
    if (!m_source || !m_selectionIsOurs)
        return QStringLiteral("the desktop did not give Orvalin the clipboard");
    return std::nullopt;
}

void DataControlPasteboard::forgetOwner()
{
    // The offered types come with every selection anyway; an owner that was slow once is asked again.
    m_ownerUnresponsive = false;
    m_fetched.clear();
    m_decoded.clear();
}

void DataControlPasteboard::keepAfterExit()
{
    if (confirmWrite() || m_published.flavours.isEmpty())
        return;
    // What was offered, under every name: the keeper offers it again just so.
    ClipboardKeeper::start(m_offers, keeperReadyWithinMs);
}

Pasteboard* DataControlPasteboard::primarySelection()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || !QGuiApplication::clipboard()->supportsSelection())
        return nullptr;
    if (!m_primary)
        m_primary = std::make_unique<QtClipboardPasteboard>(QClipboard::Selection);
    return m_primary.get();
}

void DataControlPasteboard::markDirty()
{
    m_dirty = true;
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void DataControlPasteboard::flush()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_flushTimer.stop();
    if (!m_device)
        return;
    static const zwlr_data_control_source_v1_listener listener = {
        .send = &DataControlPasteboard::send,
        .cancelled = &DataControlPasteboard::cancelled,
    };
    if (m_source)
        zwlr_data_control_source_v1_destroy(m_source);
    m_source = zwlr_data_control_manager_v1_create_data_source(m_connection->dataControl());
    zwlr_data_control_source_v1_add_listener(m_source, &listener, this);
    m_published = m_pending;
    // Orvalin's own text goes out under every name programs ask for plain text by; a copy put back goes out
    // exactly as its owner offered it.
    m_offers.clear();
    for (const auto& flavour : std::as_const(m_published.flavours)) {
        if (flavour.first == PasteboardType::string && !m_pendingVerbatim) {
            for (const QString& format : plainTextFormats())
                m_offers.append({format, flavour.second});
        } else {
            m_offers.append(flavour);
        }
    }
    for (const auto& offer : std::as_const(m_offers))
        zwlr_data_control_source_v1_offer(m_source, offer.first.toUtf8().constData());
    zwlr_data_control_source_v1_offer(m_source, ownerMarker.toUtf8().constData());
    zwlr_data_control_device_v1_set_selection(m_device, m_source);
    ++m_pendingEchoes;
    m_connection->flush();
}

QString DataControlPasteboard::offeredFormatFor(const QString& type) const
{
    if (type == PasteboardType::string) {
        for (const QString& format : plainTextFormats()) {
            if (m_offered.contains(format))
                return format;
        }
        return {};
    }
    return m_offered.contains(type) ? type : QString();
}

std::optional<QByteArray> DataControlPasteboard::request(const QString& type)
{
    if (m_source)
        return m_published.dataForType(type);
    // WORKAROUND: a copy made in one of Orvalin's own X windows reaches the Wayland clipboard through
    // XWayland, which asks this very thread for the data while it waits for the pipe: read it from Qt instead.
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard->ownsClipboard()) {
        const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
        if (!data || !data->hasFormat(type))
            return std::nullopt;
        return data->data(type);
    }
    const QString format = offeredFormatFor(type);
    if (format.isEmpty())
        return std::nullopt;
    return fetch(format);
}

std::optional<QByteArray> DataControlPasteboard::fetch(const QString& format)
{
    if (m_source)
        return m_published.dataForType(format);
    // WORKAROUND: as in request(), a copy of Orvalin's own X windows is read from Qt.
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard->ownsClipboard()) {
        const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
        if (!data || !data->hasFormat(format))
            return std::nullopt;
        return data->data(format);
    }
    if (!m_selection)
        return std::nullopt;
    if (const auto cached = m_fetched.constFind(format); cached != m_fetched.cend())
        return *cached;
    if (m_ownerUnresponsive)
        return std::nullopt;
    const auto bytes = receive(format);
    if (!bytes) {
        m_ownerUnresponsive = true;
        return std::nullopt;
    }
    m_fetched.insert(format, *bytes);
    return bytes;
}

std::optional<QByteArray> DataControlPasteboard::receive(const QString& format)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    zwlr_data_control_offer_v1_receive(m_selection, format.toUtf8().constData(), fds[1]);
    ::close(fds[1]);
    m_connection->flush();

    QByteArray bytes;
    QDeadlineTimer deadline(unresponsiveAfterMs);
    char buffer[65536];
    for (;;) {
        pollfd readable{fds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::close(fds[0]);
            return std::nullopt;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fds[0]);
    return bytes;
}
