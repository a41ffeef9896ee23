// SPDX-License-Identifier: GPL-3.0-or-later
// Another program on the test desktop, for the tests that need a second X client:
//   orvalin-test-x11client own TYPE=BASE64 [TYPE=BASE64 ...]
//       takes the CLIPBOARD with these flavours, in this order, prints "ready" and serves them until killed;
//       with ANSWER_DELAY_MS set, it waits that long before each answer and prints "request <target>" first;
//   orvalin-test-x11client target
//       shows a focused rich-text field and prints one line per event: "ready" once it has the keyboard focus,
//       "key <sequence>" for every key press with a letter, "html <base64>" and "plain <base64>" after each change.
//   orvalin-test-x11client manager save|refuse
//       a clipboard manager as freedesktop.org's ClipboardManager convention has it: owns CLIPBOARD_MANAGER
//       and prints "ready"; asked to SAVE_TARGETS, it either reads every flavour of the clipboard ("saved
//       <type> <base64>" each), answers that it has saved them and takes the clipboard over with them
//       ("owning"), or answers that it has not ("refused").
// Set RESOURCE_NAME to give the window another WM_CLASS instance name (for example "konsole"), OWNER_WINDOW to
// give the clipboard owner a focused window of its own, APP_ID to give a native Wayland window another app id.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class KeyReporter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
                const QKeySequence sequence(QKeyCombination(key->modifiers(), Qt::Key(key->key())));
                say("key " + sequence.toString(QKeySequence::PortableText).toUtf8());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name);

// An owner that is slow to answer: before Qt serves a request for the clipboard it waits, and it says what
// was asked ("request <target>").
class SlowAnswers final : public QAbstractNativeEventFilter {
public:
    SlowAnswers(xcb_connection_t* connection, int delayMs) : m_connection(connection), m_delayMs(delayMs) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            return false;
        const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
        xcb_get_atom_name_reply_t* name =
            xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, request->target), nullptr);
        if (name) {
            say("request " + QByteArray(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name)));
            std::free(name);
        }
        QThread::msleep(ulong(m_delayMs));
        return false;
    }

private:
    xcb_connection_t* m_connection;
    int m_delayMs;
};

void takeClipboard(const QStringList& flavours)
{
    auto* mime = new QMimeData;
    for (const QString& flavour : flavours) {
        // "type=base64": the type itself may hold "=" (a charset, a format name), the data only as padding.
        QStringView untilPadding(flavour);
        while (untilPadding.endsWith(u'='))
            untilPadding.chop(1);
        const qsizetype eq = untilPadding.lastIndexOf(u'=');
        mime->setData(flavour.left(eq), QByteArray::fromBase64(flavour.mid(eq + 1).toLatin1()));
    }
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    say("ready");
}

int own(QApplication& app, const QStringList& flavours)
{
    std::unique_ptr<SlowAnswers> slow;
    if (const int delayMs = qEnvironmentVariableIntValue("ANSWER_DELAY_MS"); delayMs > 0) {
        if (auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>()) {
            slow = std::make_unique<SlowAnswers>(x11->connection(), delayMs);
            app.installNativeEventFilter(slow.get());
        }
    }
    // Under XWayland the compositor takes over only the X clipboard of the focused X program: a window then.
    QTextEdit window;
    QTimer poll;
    if (qEnvironmentVariableIsSet("OWNER_WINDOW")) {
        window.setWindowTitle(QStringLiteral("Orvalin test owner"));
        window.show();
        QObject::connect(&poll, &QTimer::timeout, &window, [&] {
            if (window.isActiveWindow()) {
                poll.stop();
                takeClipboard(flavours);
            }
        });
        poll.start(20);
    } else {
        takeClipboard(flavours);
    }
    return app.exec();
}

int target(QApplication& app)
{
    QTextEdit edit;
    edit.setObjectName(QStringLiteral("targetTextEdit"));
    edit.setAcceptRichText(true);
    edit.setWindowTitle(QStringLiteral("Orvalin test target"));
    KeyReporter reporter;
    edit.installEventFilter(&reporter);
    QObject::connect(&edit, &QTextEdit::textChanged, &edit, [&edit] {
        say("html " + edit.toHtml().toUtf8().toBase64());
        say("plain " + edit.toPlainText().toUtf8().toBase64());
    });
    edit.resize(500, 300);
    edit.show();
    edit.activateWindow();
    // Ready only once the window manager has given the field the keyboard focus.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &edit, [&edit, &poll] {
        if (edit.hasFocus() && QGuiApplication::focusWindow()) {
            poll.stop();
            say("ready");
        } else {
            edit.activateWindow();
        }
    });
    poll.start(20);
    return app.exec();
}
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

class ClipboardManager final : public QAbstractNativeEventFilter {
public:
    ClipboardManager(xcb_connection_t* connection, bool saves) : m_connection(connection), m_saves(saves)
    {
        m_manager = atom(connection, "CLIPBOARD_MANAGER");
        m_saveTargets = atom(connection, "SAVE_TARGETS");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        m_window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection, m_window, m_manager, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            return false;
        const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
        if (request->owner != m_window || request->selection != m_manager)
            return false;
        const xcb_selection_request_event_t copy = *request;
        // Reading the clipboard waits for its owner: done from the event loop, not inside this filter.
        QTimer::singleShot(0, [this, copy] { answer(copy); });
        return true;
    }

private:
    void answer(const xcb_selection_request_event_t& request)
    {
        bool saved = false;
        if (request.target == m_saveTargets && m_saves) {
            auto* kept = new QMimeData;
            if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)) {
                for (const QString& format : data->formats()) {
                    const QByteArray bytes = data->data(format);
                    kept->setData(format, bytes);
                    say("saved " + format.toUtf8() + ' ' + bytes.toBase64());
                }
            }
            saved = !kept->formats().isEmpty();
            m_kept = kept;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = saved ? request.property : xcb_atom_t(XCB_ATOM_NONE);
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(m_connection);
        if (!saved) {
            say("refused");
            return;
        }
        // The application may leave now: the manager serves what it saved.
        QGuiApplication::clipboard()->setMimeData(m_kept, QClipboard::Clipboard);
        m_kept = nullptr;
        say("owning");
    }

    xcb_connection_t* m_connection;
    bool m_saves;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_atom_t m_saveTargets = XCB_ATOM_NONE;
    xcb_window_t m_window = XCB_NONE;
    QMimeData* m_kept = nullptr;
};

int manager(QApplication& app, bool saves)
{
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return 2;
    ClipboardManager manager(x11->connection(), saves);
    app.installNativeEventFilter(&manager);
    say("ready");
    return app.exec();
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvalin-test-x11client"));
    // A native Wayland window's app id, as RESOURCE_NAME names an X window.
    if (qEnvironmentVariableIsSet("APP_ID"))
        QGuiApplication::setDesktopFileName(qEnvironmentVariable("APP_ID"));
    const QStringList args = QApplication::arguments().mid(1);
    if (args.value(0) == QStringLiteral("own"))
        return own(app, args.mid(1));
    if (args.value(0) == QStringLiteral("target"))
        return target(app);
    if (args.value(0) == QStringLiteral("manager"))
        return manager(app, args.value(1) != QStringLiteral("refuse"));
    std::fputs("usage: orvalin-test-x11client own TYPE=BASE64... | target | manager save|refuse\n", stderr);
    return 2;
}
