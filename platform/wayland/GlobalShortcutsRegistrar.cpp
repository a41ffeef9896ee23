// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/GlobalShortcutsRegistrar.h"

#include "platform/KeyCodeMap.h"
#include "platform/KeyCombo.h"
#include "platform/wayland/PortalRequest.h"
#include "platform/wayland/ShortcutHold.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTimer>

#include <xkbcommon/xkbcommon.h>

// One entry of the portal's a(sa{sv}) shortcut lists: an id and its properties.
namespace GlobalShortcutsWire {
struct Shortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// Receives the portal's Activated signal (QtDBus delivers bus signals to named slots only). The whole message
// is taken: QtDBus refuses this slot when it asks for the object path as such.
class ActivationListener final : public QObject {
    Q_OBJECT
public:
    explicit ActivationListener(GlobalShortcutsRegistrar* registrar) : QObject(registrar), m_registrar(registrar) {}

public Q_SLOTS:
    void activated(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() < 2)
            return;
        m_registrar->activated(arguments.at(0).value<QDBusObjectPath>().path(), arguments.at(1).toString());
    }

    void deactivated(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (!arguments.isEmpty())
            m_registrar->deactivated(arguments.at(0).value<QDBusObjectPath>().path());
    }

private:
    GlobalShortcutsRegistrar* m_registrar;
};
} // namespace GlobalShortcutsWire
Q_DECLARE_METATYPE(GlobalShortcutsWire::Shortcut)

using GlobalShortcutsWire::Shortcut;

namespace {
const QString interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

void closeSession(const QString& session)
{
    if (session.isEmpty())
        return;
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(PortalRequest::service, session,
                                                                      QStringLiteral("org.freedesktop.portal.Session"),
                                                                      QStringLiteral("Close")),
                                       QDBus::NoBlock);
}

QString reason(uint code, const QVariantMap& results)
{
    if (results.contains(QStringLiteral("error")))
        return results.value(QStringLiteral("error")).toString();
    return code == 1 ? QStringLiteral("the user declined") : QStringLiteral("refused");
}
} // namespace

std::unique_ptr<GlobalShortcutsRegistrar> GlobalShortcutsRegistrar::create(Reporter report,
                                                                           std::shared_ptr<ShortcutHold> hold)
{
    if (!PortalRequest::isOnTheBus())
        return nullptr;
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    return std::unique_ptr<GlobalShortcutsRegistrar>(new GlobalShortcutsRegistrar(std::move(report), std::move(hold)));
}

GlobalShortcutsRegistrar::GlobalShortcutsRegistrar(Reporter report, std::shared_ptr<ShortcutHold> hold)
    : m_report(std::move(report)), m_hold(std::move(hold))
{
    m_listener = new GlobalShortcutsWire::ActivationListener(this);
    // WORKAROUND: QDBusConnection::connect takes bus signals only by slot name; there is no functor form.
    QDBusConnection::sessionBus().connect(PortalRequest::service, PortalRequest::path, interface,
                                          QStringLiteral("Activated"), m_listener, SLOT(activated(QDBusMessage)));
    QDBusConnection::sessionBus().connect(PortalRequest::service, PortalRequest::path, interface,
                                          QStringLiteral("Deactivated"), m_listener, SLOT(deactivated(QDBusMessage)));
}

GlobalShortcutsRegistrar::~GlobalShortcutsRegistrar()
{
    closeSession(m_session);
}

void GlobalShortcutsRegistrar::installPressHandler(PressHandler handler)
{
    m_pressHandler = std::move(handler);
}

void GlobalShortcutsRegistrar::removePressHandler()
{
    m_pressHandler = nullptr;
}

HotkeyRegistrar::Result GlobalShortcutsRegistrar::registerHotkey(HotkeyId id, quint32 keyCode, quint32 modifiers)
{
    const QString trigger = triggerText(keyCode, modifiers);
    if (trigger.isEmpty())
        return Result::unmappedKey;
    m_ids.insert(id.number, id);
    m_triggers.insert(id.number, trigger);
    scheduleBind();
    // The desktop answers later, and may give the action another key or none: the log says what it bound.
    return Result::registered;
}

void GlobalShortcutsRegistrar::unregisterHotkey(HotkeyId id)
{
    if (m_ids.remove(id.number) == 0)
        return;
    m_triggers.remove(id.number);
    scheduleBind();
}

void GlobalShortcutsRegistrar::scheduleBind()
{
    // An install unregisters and registers each combination in one turn: ask the desktop once, after it.
    if (m_bindScheduled)
        return;
    m_bindScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_bindScheduled = false;
        rebind();
    });
}

void GlobalShortcutsRegistrar::rebind()
{
    closeSession(m_session);
    m_session.clear();
    const quint64 generation = ++m_generation;
    if (m_version >= 0) {
        createSession(generation);
        return;
    }
    PortalRequest::interfaceVersion(interface, this, [this, generation](uint version) {
        m_version = int(version);
        if (version == 0) {
            unbound(QStringLiteral("the desktop portal offers no global shortcuts"));
            return;
        }
        if (generation == m_generation)
            createSession(generation);
    });
}

void GlobalShortcutsRegistrar::createSession(quint64 generation)
{
    if (m_version == 0)
        return;
    const QVariantMap options{
        {QStringLiteral("session_handle_token"), PortalRequest::newToken(QStringLiteral("orvalin_gs"))}};
    PortalRequest::call(interface, QStringLiteral("CreateSession"), {}, options, this,
                        [this, generation](uint code, const QVariantMap& results) {
                            if (generation != m_generation)
                                return;
                            if (code != 0) {
                                m_report(QStringLiteral("global shortcuts session not created (") +
                                         reason(code, results) + QLatin1Char(')'));
                                unbound(reason(code, results));
                                return;
                            }
                            m_session = results.value(QStringLiteral("session_handle")).toString();
                            bind(m_session, generation);
                        });
}

void GlobalShortcutsRegistrar::unbound(const QString& why)
{
    if (m_working || m_toldUnbound)
        return;
    m_toldUnbound = true;
    if (m_unbound)
        m_unbound(why);
}

void GlobalShortcutsRegistrar::bind(const QString& session, quint64 generation)
{
    // The portal has one trigger per action: the primary combination is the paste's suggestion; an alternate
    // one is added by the user in the desktop's shortcut settings.
    QVariantMap paste{{QStringLiteral("description"), QStringLiteral("Enrich & Paste")}};
    if (const auto primary = m_triggers.constFind(1); primary != m_triggers.cend())
        paste.insert(QStringLiteral("preferred_trigger"), *primary);
    else if (!m_triggers.isEmpty())
        paste.insert(QStringLiteral("preferred_trigger"), m_triggers.first());
    const QList<Shortcut> shortcuts{
        {enrichPasteId, paste},
        {enrichClipboardId, {{QStringLiteral("description"), QStringLiteral("Enrich Clipboard Only")}}},
    };
    PortalRequest::call(
        interface, QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString()}, {}, this,
        [this, generation](uint code, const QVariantMap& results) {
            if (generation != m_generation)
                return;
            if (code != 0) {
                m_report(QStringLiteral("global shortcuts not bound (") + reason(code, results) + QLatin1Char(')'));
                unbound(reason(code, results));
                return;
            }
            QStringList bound;
            const QList<Shortcut> answered =
                qdbus_cast<QList<Shortcut>>(results.value(QStringLiteral("shortcuts")).value<QDBusArgument>());
            for (const Shortcut& shortcut : answered) {
                const QString trigger = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
                bound.append(shortcut.id + QStringLiteral(" = ") +
                             (trigger.isEmpty() ? QStringLiteral("no key yet") : trigger));
            }
            if (answered.isEmpty()) {
                // Plasma 5.27's portal answers so, having bound nothing.
                m_report(QStringLiteral("global shortcuts: the portal bound none"));
                unbound(QStringLiteral("the desktop portal bound no shortcut"));
                return;
            }
            m_working = true;
            m_report(QStringLiteral("global shortcuts bound through the portal (") + bound.join(QStringLiteral(", ")) +
                     QLatin1Char(')'));
        });
}

void GlobalShortcutsRegistrar::activated(const QString& session, const QString& shortcutId)
{
    if (m_session.isEmpty() || session != m_session)
        return;
    if (m_hold)
        m_hold->pressed();
    if (shortcutId == enrichPasteId && m_pressHandler) {
        const HotkeyId id = m_ids.contains(1) ? m_ids.value(1) : (m_ids.isEmpty() ? HotkeyId{} : m_ids.first());
        m_pressHandler(id);
    } else if (shortcutId == enrichClipboardId && m_clipboardOnly) {
        m_clipboardOnly();
    }
}

void GlobalShortcutsRegistrar::deactivated(const QString& session)
{
    if (m_hold && !m_session.isEmpty() && session == m_session)
        m_hold->released();
}

QString GlobalShortcutsRegistrar::triggerText(quint32 keyCode, quint32 modifiers)
{
    const std::optional<quint32> xKey = KeyCodeMap::toX(keyCode);
    if (!xKey || modifiers == 0)
        return {};
    // The key's name on a US keymap, as the shortcuts portal writes triggers ("v", "Return", "space").
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                       &xkb_context_unref);
    if (!context)
        return {};
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return {};
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap.get(), *xKey, 0, 0, &syms) < 1)
        return {};
    char name[64];
    if (xkb_keysym_get_name(syms[0], name, sizeof name) <= 0)
        return {};
    QStringList parts;
    if (modifiers & ModifierMask::control)
        parts.append(QStringLiteral("CTRL"));
    if (modifiers & ModifierMask::option)
        parts.append(QStringLiteral("ALT"));
    if (modifiers & ModifierMask::shift)
        parts.append(QStringLiteral("SHIFT"));
    if (modifiers & ModifierMask::command)
        parts.append(QStringLiteral("LOGO"));
    parts.append(QString::fromLatin1(name));
    return parts.join(QLatin1Char('+'));
}

#include "GlobalShortcutsRegistrar.moc"
