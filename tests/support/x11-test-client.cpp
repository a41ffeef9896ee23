// SPDX-License-Identifier: GPL-3.0-or-later
// Another program on the test desktop, for the tests that need a second X client:
//   orvalin-test-x11client own TYPE=BASE64 [TYPE=BASE64 ...]
//       takes the CLIPBOARD with these flavours, in this order, prints "ready" and serves them until killed;
//   orvalin-test-x11client target
//       shows a focused rich-text field and prints one line per event: "ready" once it has the keyboard focus,
//       "key <sequence>" for every key press with a letter, "html <base64>" and "plain <base64>" after each change.
// Set RESOURCE_NAME to give the window another WM_CLASS instance name (for example "xterm"), OWNER_WINDOW to
// give the clipboard owner a focused window of its own, APP_ID to give a native Wayland window another app id.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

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

void takeClipboard(const QStringList& flavours)
{
    auto* mime = new QMimeData;
    for (const QString& flavour : flavours) {
        const qsizetype eq = flavour.indexOf(u'=');
        mime->setData(flavour.left(eq), QByteArray::fromBase64(flavour.mid(eq + 1).toLatin1()));
    }
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    say("ready");
}

int own(QApplication& app, const QStringList& flavours)
{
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
    std::fputs("usage: orvalin-test-x11client own TYPE=BASE64... | target\n", stderr);
    return 2;
}
