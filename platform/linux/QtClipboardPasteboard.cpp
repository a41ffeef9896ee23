// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/QtClipboardPasteboard.h"

#include "platform/Platform.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// The flavours worth reading on X11: every text-like type Orvalin writes or keeps in a snapshot.
const QStringList& textLikeTypes()
{
    static const QStringList types{PasteboardType::string, PasteboardType::html, PasteboardType::rtf,
                                   PasteboardType::rtfd,   PasteboardType::url,  PasteboardType::tabularText};
    return types;
}

const QString utf8PlainText = QStringLiteral("text/plain;charset=utf-8");
} // namespace

QtClipboardPasteboard::QtClipboardPasteboard()
{
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, &QtClipboardPasteboard::flush);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &QtClipboardPasteboard::clipboardChanged);
}

QtClipboardPasteboard::~QtClipboardPasteboard() = default;

void QtClipboardPasteboard::clipboardChanged()
{
    // While Orvalin still owns the selection nobody else can have changed it. Qt also reports a previous
    // owner's exit when that news arrives after Orvalin took over, and counting that would skip a restore.
    if (m_writing || QGuiApplication::clipboard()->ownsClipboard())
        return;
    // Another client took the selection; what we had not published yet is superseded.
    m_dirty = false;
    m_flushTimer.stop();
    ++m_changeCount;
}

qint64 QtClipboardPasteboard::changeCount()
{
    // Callers read the counter right before they act on what they wrote (the paste): publish it first.
    flush();
    return m_changeCount;
}

std::optional<QString> QtClipboardPasteboard::stringForType(const QString& type)
{
    flush();
    const auto bytes = request(type);
    if (!bytes)
        return std::nullopt;
    // Decoding a large clipboard costs more than the scan that follows; the text stays valid as long as the
    // fetched bytes do.
    if (const auto decoded = m_decoded.constFind(type); decoded != m_decoded.cend())
        return *decoded;
    return *m_decoded.insert(type, QString::fromUtf8(*bytes));
}

void QtClipboardPasteboard::clearContents()
{
    m_pending = PasteboardItem{};
    ++m_changeCount;
    markDirty();
}

void QtClipboardPasteboard::setString(const QString& string, const QString& type)
{
    m_pending.setData(string.toUtf8(), type);
    markDirty();
}

void QtClipboardPasteboard::setData(const QByteArray& data, const QString& type)
{
    m_pending.setData(data, type);
    markDirty();
}

std::optional<QList<PasteboardItem>> QtClipboardPasteboard::items()
{
    flush();
    if (!QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard))
        return std::nullopt;
    PasteboardItem item;
    const QStringList offered = offeredTypes();
    QStringList wanted;
    for (const QString& format : offered) {
        const QString type = format == utf8PlainText ? PasteboardType::string : format;
        if (textLikeTypes().contains(type) && !wanted.contains(type))
            wanted.append(type);
    }
    for (const QString& type : std::as_const(wanted)) {
        if (const auto bytes = request(type))
            item.flavours.append({type, *bytes});
    }
    if (item.flavours.isEmpty() && offered.isEmpty())
        return QList<PasteboardItem>{};
    return QList<PasteboardItem>{item};
}

void QtClipboardPasteboard::writeItems(const QList<PasteboardItem>& items)
{
    for (const PasteboardItem& item : items) {
        for (const auto& flavour : item.flavours) {
            if (!m_pending.dataForType(flavour.first))
                m_pending.flavours.append(flavour);
        }
    }
    ++m_changeCount;
    markDirty();
}

bool QtClipboardPasteboard::holdsWrittenContents()
{
    flush();
    return QGuiApplication::clipboard()->ownsClipboard();
}

void QtClipboardPasteboard::markDirty()
{
    m_dirty = true;
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void QtClipboardPasteboard::flush()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_flushTimer.stop();
    // An empty QMimeData, not QClipboard::clear(): clearing a selection someone else owns does nothing on X11,
    // whereas owning it with no types empties it for every reader.
    auto* mime = new QMimeData;
    for (const auto& [type, bytes] : std::as_const(m_pending.flavours))
        mime->setData(type, bytes);
    m_writing = true;
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    m_writing = false;
}

const QStringList& QtClipboardPasteboard::offeredTypes()
{
    if (m_offeredGeneration == m_changeCount)
        return m_offered;
    m_offeredGeneration = m_changeCount;
    m_ownerUnresponsive = false;
    m_offered.clear();
    m_fetched.clear();
    m_decoded.clear();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return m_offered;
    QElapsedTimer timer;
    timer.start();
    m_offered = data->formats();
    if (timer.elapsed() >= unresponsiveAfterMs)
        m_ownerUnresponsive = true;
    return m_offered;
}

QString QtClipboardPasteboard::offeredFormatFor(const QString& type)
{
    const QStringList& offered = offeredTypes();
    if (offered.contains(type))
        return type;
    if (type == PasteboardType::string && offered.contains(utf8PlainText))
        return utf8PlainText;
    return {};
}

std::optional<QByteArray> QtClipboardPasteboard::request(const QString& type)
{
    const QString format = offeredFormatFor(type);
    if (format.isEmpty())
        return std::nullopt;
    // An X client changes the clipboard only by taking the selection anew, so what was fetched stays valid
    // until the counter moves: one trigger reads the text three times (the check, detection, the snapshot).
    if (const auto cached = m_fetched.constFind(format); cached != m_fetched.cend())
        return *cached;
    if (m_ownerUnresponsive)
        return std::nullopt;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    QByteArray bytes = data->data(format);
    if (timer.elapsed() >= unresponsiveAfterMs) {
        m_ownerUnresponsive = true;
        if (bytes.isEmpty())
            return std::nullopt;
    }
    m_fetched.insert(format, bytes);
    return bytes;
}

template <> std::unique_ptr<Pasteboard> Platform::createNative<Pasteboard>()
{
    return std::make_unique<QtClipboardPasteboard>();
}
