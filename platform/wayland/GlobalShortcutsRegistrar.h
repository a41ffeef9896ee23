// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotkeyRegistrar.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// Hotkeys in a Wayland session through the desktop portal's global shortcuts (KDE Plasma, GNOME 48 and
// later, Hyprland): no program may grab keys there, so Orvalin names its two actions, suggests the stored
// combinations as their triggers, and the desktop (and the user, in its settings) decides the keys. A new
// combination replaces the session, so the desktop is asked again with the new suggestion. Nothing here waits:
// the portal's version is asked along with the first binding, and the route counts only once the desktop has
// bound a shortcut; a portal without the interface, a refusal, an empty answer or none in time hands over to
// the fallback (the desktop's own key binding).
class ShortcutHold;

class GlobalShortcutsRegistrar final : public QObject, public HotkeyRegistrar {
    Q_OBJECT
public:
    /// What happened, in a sentence for the activity log.
    using Reporter = std::function<void(const QString&)>;

    inline static const QString enrichPasteId = QStringLiteral("enrich-paste");
    inline static const QString enrichClipboardId = QStringLiteral("enrich-clipboard");

    /// Null when there is no portal on the session bus. hold (may be null) learns when a shortcut is held.
    static std::unique_ptr<GlobalShortcutsRegistrar> create(Reporter report,
                                                            std::shared_ptr<ShortcutHold> hold = nullptr);
    ~GlobalShortcutsRegistrar() override;

    void installPressHandler(PressHandler handler) override;
    void removePressHandler() override;
    Result registerHotkey(HotkeyId id, quint32 keyCode, quint32 modifiers) override;
    void unregisterHotkey(HotkeyId id) override;

    /// What the enrich-clipboard shortcut runs (copy only, no paste).
    void setClipboardOnlyHandler(std::function<void()> handler) { m_clipboardOnly = std::move(handler); }
    /// Runs once, with the reason, when the portal turns out to carry no shortcut.
    void setUnboundHandler(std::function<void(const QString& reason)> handler) { m_unbound = std::move(handler); }
    /// Whether the desktop has bound at least one of the shortcuts.
    bool isWorking() const { return m_working; }

    /// The portal's trigger text for a stored combination, such as "CTRL+ALT+LOGO+v"; empty if unmapped.
    static QString triggerText(quint32 keyCode, quint32 modifiers);

    /// The portal's Activated signal for one shortcut of a session.
    void activated(const QString& session, const QString& shortcutId);
    /// The portal's Deactivated signal: the shortcut was let go.
    void deactivated(const QString& session);

private:
    GlobalShortcutsRegistrar(Reporter report, std::shared_ptr<ShortcutHold> hold);
    void scheduleBind();
    void rebind();
    void bind(const QString& session, quint64 generation);
    void createSession(quint64 generation);
    void unbound(const QString& reason);

    Reporter m_report;
    std::shared_ptr<ShortcutHold> m_hold;
    QObject* m_listener = nullptr;
    PressHandler m_pressHandler;
    std::function<void()> m_clipboardOnly;
    std::function<void(const QString&)> m_unbound;
    bool m_working = false;
    bool m_toldUnbound = false;
    /// The portal's interface version once asked; -1 before.
    int m_version = -1;
    QMap<quint32, HotkeyId> m_ids;
    QMap<quint32, QString> m_triggers;
    QString m_session;
    quint64 m_generation = 0;
    bool m_bindScheduled = false;
};
