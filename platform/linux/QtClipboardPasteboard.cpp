// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/QtClipboardPasteboard.h"

#include "platform/FreedMemory.h"
#include "platform/linux/ClipboardKeeper.h"
#include "platform/linux/FlavourMimeData.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QtGui/qguiapplication_platform.h>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>

namespace {
// Once Orvalin no longer serves a copy this large, the memory it took is handed back to the system at once.
constexpr qsizetype largeCopyBytes = 1024 * 1024;

// Targets of the selection protocol itself, the pixmap Qt names as an image, and the type Qt adds to the list
// of an owner that offers an image: none of them is data to keep. Qt lists the owner's TARGETS by their
// names, these included.
bool isSelectionProtocolTarget(const QString& format)
{
    static const QStringList targets{QStringLiteral("TARGETS"),         QStringLiteral("MULTIPLE"),
                                     QStringLiteral("TIMESTAMP"),       QStringLiteral("SAVE_TARGETS"),
                                     QStringLiteral("DELETE"),          QStringLiteral("INSERT_SELECTION"),
                                     QStringLiteral("INSERT_PROPERTY"), QStringLiteral("image/ppm"),
                                     QStringLiteral("image/pbm"),       QStringLiteral("application/x-qt-image")};
    return targets.contains(format);
}

const QString utf8PlainText = QStringLiteral("text/plain;charset=utf-8");

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Sees the clipboard manager's answer to the save request while Qt's event loop keeps serving the manager's
// requests for the contents.
class SaveAnswerFilter final : public QAbstractNativeEventFilter {
public:
    SaveAnswerFilter(xcb_window_t requestor, QEventLoop& loop) : m_requestor(requestor), m_loop(loop) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
        if (notify->requestor != m_requestor)
            return false;
        answered = true;
        saved = notify->property != XCB_ATOM_NONE;
        m_loop.quit();
        return true;
    }

    bool answered = false;
    bool saved = false;

private:
    xcb_window_t m_requestor;
    QEventLoop& m_loop;
};
} // namespace

QtClipboardPasteboard::QtClipboardPasteboard(QClipboard::Mode mode) : m_mode(mode)
{
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, &QtClipboardPasteboard::flush);
    if (mode == QClipboard::Selection)
        connect(QGuiApplication::clipboard(), &QClipboard::selectionChanged, this,
                &QtClipboardPasteboard::clipboardChanged);
    else
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &QtClipboardPasteboard::clipboardChanged);
}

bool QtClipboardPasteboard::ownsSelection() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return m_mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

Pasteboard* QtClipboardPasteboard::primarySelection()
{
    if (m_mode != QClipboard::Clipboard || !QGuiApplication::clipboard()->supportsSelection())
        return nullptr;
    if (!m_primary)
        m_primary = std::make_unique<QtClipboardPasteboard>(QClipboard::Selection);
    return m_primary.get();
}

std::optional<QByteArray> QtClipboardPasteboard::dataForType(const QString& type)
{
    flush();
    return request(type);
}

QStringList QtClipboardPasteboard::offeredTypes()
{
    flush();
    QStringList types;
    for (const QString& format : ownerTypes()) {
        if (!isSelectionProtocolTarget(format))
            types.append(format);
    }
    return types;
}

QtClipboardPasteboard::~QtClipboardPasteboard() = default;

void QtClipboardPasteboard::clipboardChanged()
{
    // While Orvalin still owns the selection nobody else can have changed it. Qt also reports a previous
    // owner's exit when that news arrives after Orvalin took over, and counting that would skip a restore.
    if (m_writing || ownsSelection())
        return;
    // Another client took the selection; what we had not published yet is superseded, and what we had
    // published (a restored copy may be megabytes) is no longer served, so it is not kept either.
    m_dirty = false;
    m_flushTimer.stop();
    const bool large = std::any_of(m_pending.flavours.cbegin(), m_pending.flavours.cend(),
                                   [](const auto& flavour) { return flavour.second.size() > largeCopyBytes; });
    m_pending = PasteboardItem{};
    ++m_changeCount;
    if (large)
        FreedMemory::giveBack();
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
    const bool large = std::any_of(m_pending.flavours.cbegin(), m_pending.flavours.cend(),
                                   [](const auto& flavour) { return flavour.second.size() > largeCopyBytes; });
    m_pending = PasteboardItem{};
    ++m_changeCount;
    if (large)
        FreedMemory::giveBack();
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
    if (!QGuiApplication::clipboard()->mimeData(m_mode))
        return std::nullopt;
    // Every flavour the owner offers, in its order, as it gave them: what the user copied comes back whole.
    PasteboardItem item;
    const QStringList offered = ownerTypes();
    for (const QString& format : offered) {
        if (isSelectionProtocolTarget(format) || item.dataForType(format))
            continue;
        if (const auto bytes = request(format))
            item.flavours.append({format, *bytes});
    }
    if (item.flavours.isEmpty() && offered.isEmpty())
        return QList<PasteboardItem>{};
    return QList<PasteboardItem>{item};
}

void QtClipboardPasteboard::writeItems(const QList<PasteboardItem>& items)
{
    m_pending.mergeFrom(items);
    ++m_changeCount;
    markDirty();
}

std::optional<QString> QtClipboardPasteboard::confirmWrite()
{
    flush();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A native Wayland client may set the clipboard only while one of its windows has the keyboard focus;
    // otherwise the compositor drops the offer without telling, while Qt still reports it as set.
    if (QGuiApplication::platformName() == QStringLiteral("wayland") && !QGuiApplication::focusWindow())
        return QStringLiteral("this Wayland desktop lets Orvalin set the clipboard only while one of its windows "
                              "has focus");
    // On X11 Qt asks the server for the selection's owner here and hands back the data it was given only
    // while Orvalin is that owner. (Qt's own ownership flag is set before the server has agreed, so it would
    // not show a refusal.) The pointer is compared, never followed.
    if (clipboard->mimeData(m_mode) != m_published)
        return QStringLiteral("the desktop did not give Orvalin the clipboard");
    return std::nullopt;
}

void QtClipboardPasteboard::forgetOwner()
{
    // The next read asks the owner for its types again; what this use fetched is dropped now, so a large
    // clipboard's bytes and text are not kept after the trigger that read them.
    m_offeredGeneration = -1;
    m_offered.clear();
    m_fetched.clear();
    m_decoded.clear();
}

void QtClipboardPasteboard::keepAfterExit()
{
    flush();
    if (m_mode != QClipboard::Clipboard || m_keptGeneration == m_changeCount || !ownsSelection() ||
        m_pending.flavours.isEmpty())
        return;
    m_keptGeneration = m_changeCount;
    if (handToClipboardManager())
        return;
    ClipboardKeeper::start(m_pending.flavours, keeperReadyWithinMs);
}

bool QtClipboardPasteboard::handToClipboardManager()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_atom_t manager = internAtom(connection, "CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = internAtom(connection, "SAVE_TARGETS");
    const xcb_atom_t property = internAtom(connection, "ORVALIN_SAVE_TARGETS");
    if (manager == XCB_ATOM_NONE || saveTargets == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, manager), nullptr);
    const bool hasManager = owner && owner->owner != XCB_NONE;
    std::free(owner);
    if (!hasManager)
        return false;

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t requestor = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // No list of targets: the manager saves every target the clipboard offers.
    xcb_convert_selection(connection, requestor, manager, saveTargets, property, XCB_CURRENT_TIME);
    xcb_flush(connection);

    QEventLoop loop;
    SaveAnswerFilter filter(requestor, loop);
    QAbstractEventDispatcher::instance()->installNativeEventFilter(&filter);
    QTimer::singleShot(managerSavesWithinMs, &loop, &QEventLoop::quit);
    loop.exec();
    QAbstractEventDispatcher::instance()->removeNativeEventFilter(&filter);
    xcb_destroy_window(connection, requestor);
    xcb_flush(connection);
    if (!filter.saved)
        return false;
    // A manager that takes the clipboard over at once: once Qt has seen that, it does not ask the manager to
    // save the same contents again as it shuts down.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard()) {
        QEventLoop takenOver;
        connect(clipboard, &QClipboard::changed, &takenOver, &QEventLoop::quit);
        QTimer::singleShot(managerTakesOverWithinMs, &takenOver, &QEventLoop::quit);
        takenOver.exec();
    }
    return true;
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
    auto* mime = new FlavourMimeData(m_pending.flavours);
    m_writing = true;
    m_published = mime;
    QGuiApplication::clipboard()->setMimeData(mime, m_mode);
    m_writing = false;
}

const QStringList& QtClipboardPasteboard::ownerTypes()
{
    if (m_offeredGeneration == m_changeCount)
        return m_offered;
    m_offeredGeneration = m_changeCount;
    m_ownerUnresponsive = false;
    m_ownerTimeMs = 0;
    m_offered.clear();
    m_fetched.clear();
    m_decoded.clear();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(m_mode);
    if (!data)
        return m_offered;
    QElapsedTimer timer;
    timer.start();
    m_offered = data->formats();
    m_ownerTimeMs = timer.elapsed();
    if (m_ownerTimeMs >= unresponsiveAfterMs)
        m_ownerUnresponsive = true;
    return m_offered;
}

QString QtClipboardPasteboard::offeredFormatFor(const QString& type)
{
    const QStringList& offered = ownerTypes();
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
    // for the rest of the use: one trigger reads the text three times (the check, detection, the snapshot).
    if (const auto cached = m_fetched.constFind(format); cached != m_fetched.cend())
        return *cached;
    if (m_ownerUnresponsive)
        return std::nullopt;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(m_mode);
    if (!data)
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    QByteArray bytes = data->data(format);
    // An owner that answers each request just in time must not add up to several timeouts either.
    m_ownerTimeMs += timer.elapsed();
    if (m_ownerTimeMs >= unresponsiveAfterMs) {
        m_ownerUnresponsive = true;
        if (bytes.isEmpty())
            return std::nullopt;
    }
    m_fetched.insert(format, bytes);
    return bytes;
}
