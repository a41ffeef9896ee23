// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/X11SelectionReader.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>

namespace {

template <class T> using CPointer = std::unique_ptr<T, decltype(&std::free)>;

class Reader {
public:
    Reader(const QByteArray& display, int timeoutMs)
        : m_connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr)), m_deadline(timeoutMs)
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        if (!screen)
            return;
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        m_clipboard = atom("CLIPBOARD");
        m_property = atom("ORVALIN_COPY");
        m_incr = atom("INCR");
        m_ready = m_clipboard && m_property && m_incr;
    }

    ~Reader()
    {
        if (m_window)
            xcb_destroy_window(m_connection, m_window);
        xcb_disconnect(m_connection);
    }

    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool ready() const { return m_ready; }

    xcb_atom_t atom(const char* name)
    {
        CPointer<xcb_intern_atom_reply_t> reply{
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free};
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QString atomName(xcb_atom_t atom)
    {
        CPointer<xcb_get_atom_name_reply_t> reply{
            xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr), &std::free};
        if (!reply)
            return {};
        return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
    }

    /// The selection converted to target, cut at maxBytes; nothing when the owner refused or did not answer.
    std::optional<QByteArray> convert(xcb_atom_t target, qsizetype maxBytes)
    {
        xcb_convert_selection(m_connection, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        CPointer<xcb_generic_event_t> notify = waitFor(XCB_SELECTION_NOTIFY);
        if (!notify)
            return std::nullopt;
        const auto* selection = reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get());
        if (selection->property == XCB_ATOM_NONE)
            return std::nullopt;
        xcb_atom_t type = XCB_ATOM_NONE;
        QByteArray bytes = takeProperty(maxBytes, type);
        if (type != m_incr)
            return bytes;
        // A large answer comes in pieces: each is taken (which asks for the next) until an empty one ends it
        // or enough has come; the rest is never asked for.
        bytes.clear();
        while (bytes.size() < maxBytes) {
            CPointer<xcb_generic_event_t> event = waitFor(XCB_PROPERTY_NOTIFY);
            if (!event)
                return bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (property->atom != m_property || property->state != XCB_PROPERTY_NEW_VALUE)
                continue;
            const QByteArray piece = takeProperty(maxBytes - bytes.size(), type);
            if (piece.isEmpty())
                break;
            bytes.append(piece);
        }
        return bytes.left(maxBytes);
    }

private:
    QByteArray takeProperty(qsizetype maxBytes, xcb_atom_t& type)
    {
        const uint32_t words = uint32_t((maxBytes + 3) / 4);
        CPointer<xcb_get_property_reply_t> reply{
            xcb_get_property_reply(
                m_connection,
                xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, words), nullptr),
            &std::free};
        xcb_flush(m_connection);
        if (!reply)
            return {};
        type = reply->type;
        const int length = xcb_get_property_value_length(reply.get());
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length).left(maxBytes);
    }

    // The next event of that kind for this window, within the deadline; other events are dropped.
    CPointer<xcb_generic_event_t> waitFor(uint8_t kind)
    {
        const int fd = xcb_get_file_descriptor(m_connection);
        for (;;) {
            while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
                CPointer<xcb_generic_event_t> event{raw, &std::free};
                if ((event->response_type & 0x7f) == kind)
                    return event;
            }
            if (xcb_connection_has_error(m_connection) || m_deadline.hasExpired())
                return {nullptr, &std::free};
            pollfd readable{fd, POLLIN, 0};
            const int ready = poll(&readable, 1, int(m_deadline.remainingTime()));
            if (ready < 0 && errno != EINTR)
                return {nullptr, &std::free};
        }
    }

    xcb_connection_t* m_connection;
    QDeadlineTimer m_deadline;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    bool m_ready = false;
};

} // namespace

PasteboardItem X11SelectionReader::readText(const QByteArray& display, qsizetype maxBytes, int timeoutMs)
{
    PasteboardItem item;
    Reader reader(display, timeoutMs);
    if (!reader.ready())
        return item;
    const xcb_atom_t targetsAtom = reader.atom("TARGETS");
    const std::optional<QByteArray> targets = reader.convert(targetsAtom, 4096);
    if (!targets)
        return item;
    QStringList offered;
    const auto* atoms = reinterpret_cast<const xcb_atom_t*>(targets->constData());
    for (qsizetype i = 0; i < targets->size() / qsizetype(sizeof(xcb_atom_t)); ++i)
        offered.append(reader.atomName(atoms[i]));
    // UTF-8 text under any of its usual names, then HTML.
    for (const char* name : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) {
        if (!offered.contains(QLatin1String(name)))
            continue;
        if (const auto bytes = reader.convert(reader.atom(name), maxBytes)) {
            item.setData(*bytes, PasteboardType::string);
            break;
        }
    }
    if (offered.contains(QStringLiteral("text/html"))) {
        if (const auto bytes = reader.convert(reader.atom("text/html"), maxBytes))
            item.setData(*bytes, PasteboardType::html);
    }
    return item;
}
