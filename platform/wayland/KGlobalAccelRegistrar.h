// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotkeyRegistrar.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ShortcutHold;

// Hotkeys through KDE's own global shortcut service, org.kde.kglobalaccel on the session bus (in Plasma 5.27
// KWin runs it), as every KDE program registers them: the component "orvalin" with the actions
// "enrich-paste" and "enrich-clipboard", which then appear in System Settings' Shortcuts page, where the user
// may change them. The stored combinations are the paste action's keys; the service reports the presses and,
// as it sees the keys come up, the releases, which a paste waits for.
class KGlobalAccelRegistrar final : public QObject, public HotkeyRegistrar {
    Q_OBJECT
public:
    /// What happened, in a sentence for the activity log.
    using Reporter = std::function<void(const QString&)>;

    inline static const QString component = QStringLiteral("orvalin");
    inline static const QString enrichPasteId = QStringLiteral("enrich-paste");
    inline static const QString enrichClipboardId = QStringLiteral("enrich-clipboard");

    /// Null unless the service is running on the session bus now (it is never started for Orvalin: on other
    /// desktops it could grab no keys). hold (may be null) learns when a shortcut is held.
    static std::unique_ptr<KGlobalAccelRegistrar> create(Reporter report, std::shared_ptr<ShortcutHold> hold = nullptr);
    ~KGlobalAccelRegistrar() override;

    void installPressHandler(PressHandler handler) override;
    void removePressHandler() override;
    Result registerHotkey(HotkeyId id, quint32 keyCode, quint32 modifiers) override;
    void unregisterHotkey(HotkeyId id) override;

    /// What the enrich-clipboard shortcut runs (copy only, no paste).
    void setClipboardOnlyHandler(std::function<void()> handler) { m_clipboardOnly = std::move(handler); }
    /// Runs once, with the reason, when the service refuses the shortcuts.
    void setUnboundHandler(std::function<void(const QString& reason)> handler) { m_unbound = std::move(handler); }

    /// The service's key value (Qt modifiers and key) for a stored combination; 0 if the key has none.
    static int keyValue(quint32 keyCode, quint32 modifiers);

public Q_SLOTS:
    void pressed(const QString& componentUnique, const QString& actionUnique, qlonglong timestamp);
    void released(const QString& componentUnique, const QString& actionUnique, qlonglong timestamp);

private:
    KGlobalAccelRegistrar(Reporter report, std::shared_ptr<ShortcutHold> hold);
    void scheduleBind();
    void bind();

    Reporter m_report;
    std::shared_ptr<ShortcutHold> m_hold;
    PressHandler m_pressHandler;
    std::function<void()> m_clipboardOnly;
    std::function<void(const QString&)> m_unbound;
    bool m_working = false;
    QMap<quint32, HotkeyId> m_ids;
    QMap<quint32, int> m_keys;
    bool m_bindScheduled = false;
    quint64 m_generation = 0;
};
