// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/KGlobalAccelRegistrar.h"

#include "platform/KeyCodeMap.h"
#include "platform/KeyCombo.h"
#include "platform/wayland/ShortcutHold.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeySequence>
#include <QTimer>

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

namespace {
const QString service = QStringLiteral("org.kde.kglobalaccel");
const QString servicePath = QStringLiteral("/kglobalaccel");
const QString serviceInterface = QStringLiteral("org.kde.KGlobalAccel");
// The service names a component's object after its unique name.
const QString componentPath = QStringLiteral("/component/orvalin");
const QString componentInterface = QStringLiteral("org.kde.kglobalaccel.Component");
constexpr int callTimeoutMs = 2000;

// setShortcut's flags, as the service defines them.
constexpr uint isDefault = 1;
constexpr uint setPresent = 2;
constexpr uint noAutoloading = 4;

QStringList actionId(const QString& action, const QString& friendlyName)
{
    return {KGlobalAccelRegistrar::component, action, QStringLiteral("Orvalin"), friendlyName};
}

QStringList pasteAction()
{
    return actionId(KGlobalAccelRegistrar::enrichPasteId, QStringLiteral("Enrich & Paste"));
}

QStringList clipboardAction()
{
    return actionId(KGlobalAccelRegistrar::enrichClipboardId, QStringLiteral("Enrich Clipboard Only"));
}

QDBusMessage serviceCall(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, servicePath, serviceInterface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    return message;
}

// The Qt key for a keysym of the US layout's plain level, where a global shortcut can use it.
int qtKey(xkb_keysym_t sym)
{
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z)
        return Qt::Key_A + int(sym - XKB_KEY_a);
    if (sym > XKB_KEY_space && sym < XKB_KEY_a)
        return int(sym); // Digits and punctuation share their code with Qt's keys.
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F35)
        return Qt::Key_F1 + int(sym - XKB_KEY_F1);
    switch (sym) {
    case XKB_KEY_space:
        return Qt::Key_Space;
    case XKB_KEY_Return:
        return Qt::Key_Return;
    case XKB_KEY_Tab:
        return Qt::Key_Tab;
    case XKB_KEY_Escape:
        return Qt::Key_Escape;
    case XKB_KEY_BackSpace:
        return Qt::Key_Backspace;
    case XKB_KEY_Insert:
        return Qt::Key_Insert;
    case XKB_KEY_Delete:
        return Qt::Key_Delete;
    case XKB_KEY_Home:
        return Qt::Key_Home;
    case XKB_KEY_End:
        return Qt::Key_End;
    case XKB_KEY_Prior:
        return Qt::Key_PageUp;
    case XKB_KEY_Next:
        return Qt::Key_PageDown;
    case XKB_KEY_Left:
        return Qt::Key_Left;
    case XKB_KEY_Right:
        return Qt::Key_Right;
    case XKB_KEY_Up:
        return Qt::Key_Up;
    case XKB_KEY_Down:
        return Qt::Key_Down;
    case XKB_KEY_grave:
        return Qt::Key_QuoteLeft;
    default:
        return 0;
    }
}

QString keysText(const QList<int>& keys)
{
    QStringList texts;
    for (const int key : keys)
        texts.append(QKeySequence(key).toString(QKeySequence::PortableText));
    return texts.isEmpty() ? QStringLiteral("no key yet") : texts.join(QStringLiteral(" or "));
}
} // namespace

std::unique_ptr<KGlobalAccelRegistrar> KGlobalAccelRegistrar::create(Reporter report,
                                                                     std::shared_ptr<ShortcutHold> hold)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    const QDBusReply<bool> running = bus.interface()->isServiceRegistered(service);
    if (!running.isValid() || !running.value())
        return nullptr;
    return std::unique_ptr<KGlobalAccelRegistrar>(new KGlobalAccelRegistrar(std::move(report), std::move(hold)));
}

KGlobalAccelRegistrar::KGlobalAccelRegistrar(Reporter report, std::shared_ptr<ShortcutHold> hold)
    : m_report(std::move(report)), m_hold(std::move(hold))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // WORKAROUND: QDBusConnection::connect takes bus signals only by slot name; there is no functor form.
    bus.connect(service, componentPath, componentInterface, QStringLiteral("globalShortcutPressed"), this,
                SLOT(pressed(QString, QString, qlonglong)));
    bus.connect(service, componentPath, componentInterface, QStringLiteral("globalShortcutReleased"), this,
                SLOT(released(QString, QString, qlonglong)));
    // Both actions exist from the start, so that the user finds them in System Settings.
    for (const QStringList& action : {pasteAction(), clipboardAction()})
        bus.call(serviceCall(QStringLiteral("doRegister"), {action}), QDBus::NoBlock);
    // The clipboard-only action has no key of Orvalin's: one the user gave it in System Settings is kept.
    bus.call(
        serviceCall(QStringLiteral("setShortcut"), {clipboardAction(), QVariant::fromValue(QList<int>()), setPresent}),
        QDBus::NoBlock);
}

KGlobalAccelRegistrar::~KGlobalAccelRegistrar()
{
    // The actions stay listed in System Settings, marked as belonging to a program that is not running.
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const QStringList& action : {pasteAction(), clipboardAction()})
        bus.call(serviceCall(QStringLiteral("setInactive"), {action}), QDBus::NoBlock);
}

void KGlobalAccelRegistrar::installPressHandler(PressHandler handler)
{
    m_pressHandler = std::move(handler);
}

void KGlobalAccelRegistrar::removePressHandler()
{
    m_pressHandler = nullptr;
}

HotkeyRegistrar::Result KGlobalAccelRegistrar::registerHotkey(HotkeyId id, quint32 keyCode, quint32 modifiers)
{
    const int key = keyValue(keyCode, modifiers);
    if (key == 0)
        return Result::unmappedKey;
    m_ids.insert(id.number, id);
    m_keys.insert(id.number, key);
    scheduleBind();
    // The service answers later with the keys it gave the action (none where another action has them): the
    // log says which.
    return Result::registered;
}

void KGlobalAccelRegistrar::unregisterHotkey(HotkeyId id)
{
    if (m_ids.remove(id.number) == 0)
        return;
    m_keys.remove(id.number);
    scheduleBind();
}

void KGlobalAccelRegistrar::scheduleBind()
{
    // An install unregisters and registers each combination in one turn: the service is told once, after it.
    if (m_bindScheduled)
        return;
    m_bindScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_bindScheduled = false;
        bind();
    });
}

void KGlobalAccelRegistrar::bind()
{
    const QList<int> keys = m_keys.values();
    const quint64 generation = ++m_generation;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The defaults first, which System Settings offers to go back to; then the keys themselves, Orvalin's
    // Preferences being where they are set.
    bus.call(serviceCall(QStringLiteral("setShortcut"), {pasteAction(), QVariant::fromValue(keys), isDefault}),
             QDBus::NoBlock);
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(serviceCall(QStringLiteral("setShortcut"),
                                  {pasteAction(), QVariant::fromValue(keys), setPresent | noAutoloading}),
                      callTimeoutMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (generation != m_generation)
            return;
        const QDBusPendingReply<QList<int>> reply = *call;
        if (reply.isError()) {
            m_report(QStringLiteral("KDE global shortcuts not set (") + reply.error().message() + QLatin1Char(')'));
            if (!m_working && m_unbound)
                m_unbound(reply.error().message());
            m_unbound = nullptr;
            return;
        }
        m_working = true;
        m_report(QStringLiteral("global shortcuts bound through KDE's global shortcut service (") + enrichPasteId +
                 QStringLiteral(" = ") + keysText(reply.value()) + QLatin1Char(')'));
    });
}

void KGlobalAccelRegistrar::pressed(const QString& componentUnique, const QString& actionUnique, qlonglong)
{
    if (componentUnique != component)
        return;
    if (m_hold)
        m_hold->pressed();
    if (actionUnique == enrichPasteId && m_pressHandler) {
        const HotkeyId id = m_ids.contains(1) ? m_ids.value(1) : (m_ids.isEmpty() ? HotkeyId{} : m_ids.first());
        m_pressHandler(id);
    } else if (actionUnique == enrichClipboardId && m_clipboardOnly) {
        m_clipboardOnly();
    }
}

void KGlobalAccelRegistrar::released(const QString& componentUnique, const QString&, qlonglong)
{
    if (m_hold && componentUnique == component)
        m_hold->released();
}

int KGlobalAccelRegistrar::keyValue(quint32 keyCode, quint32 modifiers)
{
    const std::optional<quint32> xKey = KeyCodeMap::toX(keyCode);
    if (!xKey || modifiers == 0)
        return 0;
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                       &xkb_context_unref);
    if (!context)
        return 0;
    // Shortcuts are named on the US layout, as the stored key codes are.
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return 0;
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap.get(), *xKey, 0, 0, &syms) < 1)
        return 0;
    const int key = qtKey(syms[0]);
    if (key == 0)
        return 0;
    int value = key;
    if (modifiers & ModifierMask::control)
        value |= int(Qt::ControlModifier);
    if (modifiers & ModifierMask::option)
        value |= int(Qt::AltModifier);
    if (modifiers & ModifierMask::shift)
        value |= int(Qt::ShiftModifier);
    if (modifiers & ModifierMask::command)
        value |= int(Qt::MetaModifier);
    return value;
}
